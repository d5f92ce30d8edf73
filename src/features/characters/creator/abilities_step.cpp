/*
 * Builds one card per ability, where a score can be typed or rolled, and a box that rolls them
 * all. Every input takes the same path: it changes the shared CharacterCreatorScreenState, then
 * emits edited(). The controls don't update themselves; the creator screen answers the signal by
 * calling refresh(), which copies the scores, range messages and modifiers back from the state.
 * While that runs, m_refreshing keeps the fields from treating the copied text as typing.
 */
#include "features/characters/creator/abilities_step.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/creator_controls.h"
#include "rules/rules.h"
#include "theme/box_shadow_painter.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/number_field_check.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"
#include "widgets/app_text_field.h"
#include "widgets/painted_button.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace rurevuru::creator {

namespace {

IconId diceIcon()
{
    return IconId("dices");
}

// The muted box the roll hint and "Roll all" sit in.
class RollBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedBox(painter, QRectF(rect()), 8, withOpacity(tokens.muted, 0.45), tokens.border);
    }
};

// The small roll button of one ability card: the dice glyph at 14 in muted text.
class RollButton : public PaintedButton
{
public:
    explicit RollButton(const QString& tooltip)
    {
        setToolTip(tooltip);
        // The button shows only a glyph, so the tooltip's text also serves as its name for
        // assistive tools.
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read once, so the fill and the glyph colour agree within one paint.
        const bool active = isActive();
        paintFill(painter, tokens, active);
        Icons::paint(painter, QRectF(rect()), diceIcon(),
                     glyphColor(active ? tokens.accentForeground : tokens.mutedForeground), 14);
    }
};

QString modifierLine(const QString& key, int score)
{
    return key.toUpper() + QLatin1Char(' ') + signedNumber(abilityModifier(score));
}

} // namespace

AbilitiesStep::AbilitiesStep(CharacterCreatorScreenState& state, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(state), m_random(random)
{
    auto* cards = new QWidget();
    auto* wrap = new WrapLayout(cards, space::lg, space::lg);
    // Keys and names are paired by index, so abilityNames needs an entry at each position of
    // abilityKeys, in the same order.
    for (int i = 0; i < abilityKeys.size(); ++i)
        wrap->addWidget(abilityCard(abilityKeys.at(i), abilityNames.at(i)));
    // The cards have a fixed width and wrap into more rows as the step gets narrower, so the
    // policy declares that height depends on width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    cards->setSizePolicy(policy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    column->addWidget(rollBox());
    column->addWidget(cards);
    column->addStretch(1);
    // Must follow the card building: refresh() looks up a field and a modifier for each key, and a
    // missing modifier would be a null pointer there.
    refresh();
}

QWidget* AbilitiesStep::rollBox()
{
    // Made without a parent; the column layout in the constructor adopts it, and the row layout
    // adopts the hint and the button.
    auto* box = new RollBox();
    auto* hint = new QLabel(QStringLiteral("Roll <b>4d6, drop the lowest</b> for each score (classic)."));
    hint->setTextFormat(Qt::RichText);
    hint->setWordWrap(true);
    hint->setFont(roleFont(TypeRole::Caption));
    hint->setForegroundRole(QPalette::PlaceholderText);
    hint->setObjectName(QStringLiteral("creatorRollHint"));
    QPushButton* rollAll =
        appButton(QStringLiteral("Roll all"),
                  {.size = ButtonSize::Small, .icon = diceIcon(), .name = QStringLiteral("creatorRollAll")});
    // Only the state changes here. The new scores reach the fields when the listener of edited()
    // calls refresh().
    connect(rollAll, &QPushButton::clicked, this, [this] {
        m_state.rollAll(m_random);
        emit edited();
    });
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    row->setSpacing(space::lg);
    row->addWidget(hint, 1);
    row->addWidget(rollAll, 0, Qt::AlignVCenter);
    return box;
}

QWidget* AbilitiesStep::abilityCard(const QString& key, const QString& label)
{
    auto* body = new QWidget();
    auto* title = new TextLabel(label, TextRole::BodyMedium);
    applyRole(title, TypeRole::Label);
    auto* roll = new RollButton(QStringLiteral("Roll ") + label);
    roll->setObjectName(QStringLiteral("creatorRoll_") + key);
    // The key is captured by value because the handler runs long after this call, when the
    // reference parameter no longer exists.
    connect(roll, &QAbstractButton::clicked, this, [this, key] {
        m_state.rollOne(key, m_random);
        emit edited();
    });
    auto* head = new QHBoxLayout();
    head->setSpacing(space::sm);
    head->addWidget(title, 1, Qt::AlignVCenter);
    head->addWidget(roll);

    AppTextField* field = digitsField({}, QStringLiteral("creatorScore_") + key);
    field->setAccessibleName(label);
    connect(field, &AppTextField::textChanged, this, [this, key](const QString& text) {
        // Text put in by refresh() is not an edit. Passing it on would emit edited() and ask for
        // another refresh from inside the running one.
        if (m_refreshing)
            return;
        // The text goes over as typed; the state works out the score, which refresh() reads back
        // through score().
        m_state.editScore(key, text);
        emit edited();
    });
    TextLabel* modifier = captionText({}, QStringLiteral("creatorModifier_") + key);
    // Filed under the ability's key, which is how refresh() finds both controls again.
    m_fields.insert(key, field);
    m_modifiers.insert(key, modifier);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::sm);
    column->addLayout(head);
    column->addWidget(field);
    column->addWidget(modifier);
    auto* card = new AppCard(body, QMargins(space::lg, space::lg, space::lg, space::lg));
    card->setFixedWidth(kCardWidth);
    return card;
}

void AbilitiesStep::refresh()
{
    // Stays set for the whole loop, so no field written here reports back as typed. An early
    // return added below would have to clear it, or later typing would be ignored.
    m_refreshing = true;
    for (const QString& key : abilityKeys) {
        showText(m_fields.value(key), m_state.scoreCtrls[key]);
        // The field keeps what was typed; a number past the scores' range counts as its end,
        // and the field says so.
        const WholeNumberFit fit = wholeNumberFit(m_state.scoreCtrls[key], 1, 30);
        // With the range 1 to 30, a typed 45 is too large and a 0 too small, so both get the
        // message. Its number comes from score(), the same value the modifier line uses, so the
        // two agree. Any other fit passes an empty message.
        setFieldError(m_fields.value(key), fit == WholeNumberFit::tooLarge || fit == WholeNumberFit::tooSmall
                                               ? QStringLiteral("Counts as %1.").arg(m_state.score(key))
                                               : QString());
        m_modifiers.value(key)->setText(modifierLine(key, m_state.score(key)));
    }
    m_refreshing = false;
}

} // namespace rurevuru::creator

#include "moc_abilities_step.cpp"

#include "features/combat/combatant_card.h"

#include "data/store/combat.h"
#include "data/store/npcs.h"
#include "features/combat/card_spot.h"
#include "features/combat/combatant_card_state.h"
#include "features/combat/combatant_edit_dialog.h"
#include "features/combat/combatant_push.h"
#include "features/combat/death_marks.h"
#include "features/combat/hp_bar.h"
#include "features/combat/kept_picture_button.h"
#include "state/platform.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/box_shadow_painter.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/cached_box_layout.h"
#include "widgets/snack_bar.h"
#include "widgets/wrap_layout.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace rurevuru {
namespace {

constexpr int kRadius = 8;
constexpr int kMarginX = 15;
constexpr int kMarginY = 14;
constexpr int kBoxWidth = 68;
constexpr int kBoxHeight = 48;
constexpr int kAmountWidth = 68;
constexpr int kTapWidth = 44;
constexpr int kTapHeight = 38;
constexpr int kStatsGap = 4;
constexpr int kBarGap = 7;
constexpr double kDownOpacity = 0.72;

// Fades the card by covering it, children included, with the surface it stands on. Over an
// opaque surface this draws what an opacity effect would, pixel for pixel, without the
// effect's offscreen pass: that pass lays out and walks the whole window on every paint of
// the card, so a death-save press on a long roster cost more than a frame.
class CardVeil : public QWidget
{
public:
    explicit CardVeil(QWidget* card) : QWidget(card)
    {
        setObjectName(QStringLiteral("combatantVeil"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void setOpacity(qreal shown)
    {
        const qreal cover = std::clamp(1.0 - shown, 0.0, 1.0);
        if (cover == m_cover)
            return;
        m_cover = cover;
        setVisible(cover > 0);
        raise();
        update();
    }
    qreal cover() const { return m_cover; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), withOpacity(tokensFor(this).card, m_cover));
    }

private:
    qreal m_cover = 0;
};

// A widget shown with a gap above it that goes away with it.
QWidget* withGap(QWidget* child, int gap)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, gap, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    return host;
}

// A row of painted texts and badges, wrapping as a row of labels would, with a gap above.
CardSpotHost* spotRow(int spacing, Qt::Alignment alignment, int gap = 0)
{
    auto* host = new CardSpotHost;
    auto* layout = new WrapLayout(host, spacing, spacing);
    layout->setLineAlignment(alignment);
    layout->setContentsMargins(0, gap, 0, 0);
    return host;
}

QWidget* wrapRow(int spacing, WrapLayout*& layout, int gap = 0)
{
    auto* host = new QWidget;
    layout = new WrapLayout(host, spacing, spacing);
    layout->setLineAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(0, gap, 0, 0);
    return host;
}

// A small theme button as appButton makes one, keeping its picture: a card repaints whole
// as its frame changes, and its buttons were most of that paint.
KeptPictureButton* smallButton(const QString& text, const char* name,
                               ButtonVariant variant = ButtonVariant::Outlined)
{
    auto* button = new KeptPictureButton(text);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    setButtonVariant(button, variant);
    setButtonSize(button, ButtonSize::Small);
    return button;
}

bool sameCombatant(const Combatant& a, const Combatant& b)
{
    return a.id == b.id && a.uuid == b.uuid && a.name == b.name && a.sourceType == b.sourceType &&
           a.sourceUuid == b.sourceUuid && a.initiative == b.initiative && a.ac == b.ac && a.hp == b.hp &&
           a.maxHp == b.maxHp && a.conditions == b.conditions && a.deathSavesSuccess == b.deathSavesSuccess &&
           a.deathSavesFail == b.deathSavesFail && a.isHidden == b.isHidden;
}

} // namespace

CombatantCard::Look CombatantCard::lookFor(const AppTokens& tokens, bool hidden, bool current, bool down)
{
    Look look;
    if (hidden)
        look.border = withOpacity(tokens.mutedForeground, 0.55);
    else if (current)
        look.border = lerpColor(tokens.ring, tokens.border, 0.45);
    else
        look.border = tokens.border;
    look.borderWidth = current ? 1.5 : 1.0;
    look.fill = current ? lerpColor(tokens.card, tokens.primary, 0.08) : withOpacity(tokens.muted, 0.22);
    look.opacity = down ? kDownOpacity : 1.0;
    return look;
}

CombatantCard::Look CombatantCard::mix(const Look& from, const Look& to, double t)
{
    return {lerpColor(from.border, to.border, t), lerpColor(from.fill, to.fill, t),
            from.borderWidth + (to.borderWidth - from.borderWidth) * t,
            from.opacity + (to.opacity - from.opacity) * t};
}

CombatantCard::CombatantCard(QWidget* parent) : QWidget(parent), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("combatantCard"));
    m_fade->setObjectName(QStringLiteral("combatantLookAnimation"));
    m_fade->setDuration(kAnimationMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] {
        applyOpacity();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        applyOpacity();
        update();
    });

    // The roster's list keeps a card's sizes while this layout keeps them: a long roster then
    // measures only the cards that changed.
    auto* column = new CachedBoxLayout(QBoxLayout::TopToBottom, this);
    column->setContentsMargins(kMarginX, kMarginY, kMarginX, kMarginY);
    column->setSpacing(0);
    column->addWidget(buildSummary());
    m_controls = buildControls();
    column->addWidget(m_controls);
    // Made last, so that it lies above every other child.
    m_fadeVeil = new CardVeil(this);
    for (KeptPictureButton* button : findChildren<KeptPictureButton*>())
        standOnCard(button);
}

void CombatantCard::standOnCard(KeptPictureButton* button)
{
    // The card stands on the roster's surface, as its veil does. While its frame changes, the
    // pictures of the look nearer at hand serve (the first frame is the look it leaves, the
    // last the one it takes): an opaque button differs from one drawn on the passing ground
    // only in its corners' soft pixels, for a few frames, and no picture is drawn per frame.
    button->setGround([this]() -> std::optional<KeptPictureButton::Ground> {
        const AppTokens& tokens = tokensFor(this);
        QColor tint = lookFor(tokens, m_lookHidden, m_lookCurrent, m_lookDown).fill;
        if (m_fade->state() == QAbstractAnimation::Running && m_fade->currentValue().toDouble() < 0.5)
            tint = m_from.fill;
        return KeptPictureButton::Ground{tokens.card, tint};
    });
}

CombatantCard::~CombatantCard()
{
    // The box loses its focus as it goes; that is no commit.
    m_init->lineEdit()->removeEventFilter(this);
}

QWidget* CombatantCard::buildSummary()
{
    AppTextFieldOptions boxOptions;
    boxOptions.numeric = true;
    boxOptions.validator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), this);
    m_init = new AppTextField(boxOptions);
    m_init->setObjectName(QStringLiteral("combatantInit"));
    QLineEdit* box = m_init->lineEdit();
    box->setProperty("variant", QStringLiteral("tile"));
    box->setFixedSize(kBoxWidth, kBoxHeight);
    box->setAlignment(Qt::AlignCenter);
    box->installEventFilter(this);

    // The texts and badges are painted by the rows that hold them: a widget each, styled and
    // painted on its own, was most of what a card cost to make.
    const CardSpot::TextLook muted{
        .role = TypeRole::Body, .token = &AppTokens::mutedForeground, .wrap = true};
    m_nameRow = spotRow(space::md, Qt::AlignLeft | Qt::AlignVCenter);
    m_nameRow->setObjectName(QStringLiteral("combatantNameRow"));
    m_name = m_nameRow->add(CardSpot::makeText(m_nameRow, {.role = TypeRole::Title}));
    m_name->setToolTipWhenCut(true);
    m_turn =
        m_nameRow->add(CardSpot::makeBadge(m_nameRow, AppBadgeVariant::secondary, QStringLiteral("Turn")));
    m_hidden =
        m_nameRow->add(CardSpot::makeBadge(m_nameRow, AppBadgeVariant::secondary, QStringLiteral("Hidden")));
    CardSpot::TextLook caption = muted;
    caption.role = TypeRole::CaptionStrong;
    m_source = m_nameRow->add(CardSpot::makeText(m_nameRow, caption));

    CardSpot::TextLook figures = muted;
    figures.tabular = true;
    auto* statsLine = new CardSpotHost;
    statsLine->setObjectName(QStringLiteral("combatantStats"));
    auto* statsLayout = new QHBoxLayout(statsLine);
    statsLayout->setContentsMargins(0, kStatsGap, 0, 0);
    statsLayout->setSpacing(space::lg);
    m_stats = statsLine->add(CardSpot::makeText(statsLine, figures));
    m_hpText = statsLine->add(CardSpot::makeText(statsLine, figures));
    statsLayout->addStretch(1);
    m_bar = new HpBar;

    // Each row's gap above it is its layout's margin, so that it goes with the row.
    auto* deathLine = new CardSpotHost;
    auto* deathLayout = new QHBoxLayout(deathLine);
    deathLayout->setContentsMargins(0, space::md, 0, 0);
    deathLayout->setSpacing(space::lg);
    CardSpot::TextLook detail = muted;
    detail.role = TypeRole::Detail;
    deathLine->add(CardSpot::makeText(deathLine, detail, QStringLiteral("Death saves")));
    m_successes = new DeathMarks(QStringLiteral("S"));
    m_successes->setObjectName(QStringLiteral("combatantSuccesses"));
    m_failures = new DeathMarks(QStringLiteral("F"));
    m_failures->setObjectName(QStringLiteral("combatantFailures"));
    deathLayout->addWidget(m_successes);
    deathLayout->addWidget(m_failures);
    deathLayout->addStretch(1);
    m_deathRow = deathLine;
    m_deathRow->setObjectName(QStringLiteral("combatantDeathRow"));

    m_badgesHost = spotRow(space::sm, Qt::AlignLeft | Qt::AlignVCenter, space::md);
    m_badgesRow = m_badgesHost;
    m_badgesRow->setObjectName(QStringLiteral("combatantConditionBadges"));

    auto* details = new QVBoxLayout;
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    details->addWidget(m_nameRow);
    details->addWidget(statsLine);
    details->addWidget(withGap(m_bar, kBarGap));
    details->addWidget(m_deathRow);
    details->addWidget(m_badgesRow);

    auto* summary = new QWidget;
    auto* row = new QHBoxLayout(summary);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::lg);
    row->addWidget(m_init, 0, Qt::AlignTop);
    row->addLayout(details, 1);
    return summary;
}

QWidget* CombatantCard::buildTapRow()
{
    const auto tap = [](const QString& text, const char* name) {
        QPushButton* button = smallButton(text, name);
        button->setProperty("tap", true);
        setButtonSize(button, ButtonSize::Small);
        button->setMinimumSize(kTapWidth, kTapHeight);
        return button;
    };
    QPushButton* minus = tap(QStringLiteral("\u22121"), "combatantMinus");
    QPushButton* plus = tap(QStringLiteral("+1"), "combatantPlus");
    AppTextFieldOptions amountOptions;
    amountOptions.hint = QStringLiteral("#");
    amountOptions.numeric = true;
    amountOptions.validator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    m_amount = new AppTextField(amountOptions);
    m_amount->setObjectName(QStringLiteral("combatantAmount"));
    m_amount->setFixedWidth(kAmountWidth);
    // The current card's tint is close to an input's outline: the field keeps its own ground.
    m_amount->lineEdit()->setProperty("filled", true);
    QPushButton* damage = smallButton(QStringLiteral("Dmg"), "combatantDamage");
    QPushButton* heal = smallButton(QStringLiteral("Heal"), "combatantHeal");
    connect(minus, &QPushButton::clicked, this, [this] { adjust(-1, CombatantCardState::took); });
    connect(plus, &QPushButton::clicked, this, [this] { adjust(1, CombatantCardState::healed); });
    connect(damage, &QPushButton::clicked, this, &CombatantCard::pressDamage);
    connect(heal, &QPushButton::clicked, this, &CombatantCard::pressHeal);

    WrapLayout* layout = nullptr;
    QWidget* row = wrapRow(space::sm, layout, space::lg);
    for (QWidget* each :
         {static_cast<QWidget*>(minus), static_cast<QWidget*>(plus), static_cast<QWidget*>(m_amount),
          static_cast<QWidget*>(damage), static_cast<QWidget*>(heal)})
        layout->addWidget(each);
    return row;
}

QWidget* CombatantCard::buildControls()
{
    QPushButton* success = smallButton(QStringLiteral("+ Success"), "combatantSuccess");
    QPushButton* failure = smallButton(QStringLiteral("+ Failure"), "combatantFailure");
    QPushButton* reset = smallButton(QStringLiteral("Reset saves"), "combatantResetSaves");
    connect(success, &QPushButton::clicked, this, [this] {
        act([](AppDatabase& db, const Combatant& c) { CombatantCardState::addSuccess(db, c); });
    });
    connect(failure, &QPushButton::clicked, this, [this] {
        act([](AppDatabase& db, const Combatant& c) { CombatantCardState::addFailure(db, c); });
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        act([](AppDatabase& db, const Combatant& c) { CombatantCardState::resetSaves(db, c); });
    });
    WrapLayout* saves = nullptr;
    m_savesRow = wrapRow(space::sm, saves, space::md);
    saves->addWidget(success);
    saves->addWidget(failure);
    saves->addWidget(reset);
    m_savesRow->setObjectName(QStringLiteral("combatantSavesRow"));

    // Drawn plainly: its ground shows through it whole, and changes with the card's look.
    m_conditionsButton = appButton(QStringLiteral("Conditions"), {.variant = ButtonVariant::Text,
                                                                  .size = ButtonSize::Small,
                                                                  .name = QLatin1String("combatantConditions")});
    connect(m_conditionsButton, &QPushButton::clicked, this,
            [this] { setConditionsOpen(!m_conditionsOpen); });
    auto* toggleHost = new QWidget;
    auto* toggleRow = new QHBoxLayout(toggleHost);
    toggleRow->setContentsMargins(0, space::xs, 0, 0);
    toggleRow->addWidget(m_conditionsButton);
    toggleRow->addStretch(1);

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("combatantConditionsPanel"));
    m_panel->setVisible(false);

    m_push = smallButton(QStringLiteral("Push to sheet"), "combatantPush");
    QPushButton* edit = smallButton(QStringLiteral("Edit"), "combatantEdit");
    QPushButton* remove = smallButton(QStringLiteral("Remove"), "combatantRemove");
    connect(m_push, &QPushButton::clicked, this, &CombatantCard::pushToSheet);
    connect(edit, &QPushButton::clicked, this, &CombatantCard::editCombatant);
    connect(remove, &QPushButton::clicked, this, &CombatantCard::removeCombatant);
    auto* actionsHost = new QWidget;
    auto* actions = new QHBoxLayout(actionsHost);
    actions->setContentsMargins(0, space::xs, 0, 0);
    actions->setSpacing(space::xs);
    actions->addWidget(m_push);
    actions->addWidget(edit);
    actions->addWidget(remove);
    actions->addStretch(1);

    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("combatantControls"));
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTapRow());
    column->addWidget(m_savesRow);
    column->addWidget(toggleHost);
    column->addWidget(m_panel);
    column->addWidget(actionsHost);
    return controls;
}

void CombatantCard::buildPanel()
{
    auto* layout = new WrapLayout(m_panel, space::sm, space::sm);
    layout->setContentsMargins(0, space::xs, 0, 0);
    for (const QString& name : CombatantCardState::combatConditionNames()) {
        KeptPictureButton* button = smallButton(name, "combatantCondition");
        button->setAccessibleName(name);
        connect(button, &QPushButton::clicked, this, [this, name] { toggleCondition(name); });
        standOnCard(button);
        layout->addWidget(button);
        m_conditionButtons << button;
    }
}

void CombatantCard::apply(const Combatant& combatant, bool current, const Encounter& encounter)
{
    const bool arrived = !m_applied || combatant.id != m_combatant.id;
    const bool live = encounter.isActive;
    const bool unchanged =
        !arrived && current == m_current && live == m_live && sameCombatant(combatant, m_combatant);
    m_encounter = encounter;
    if (unchanged)
        return;
    const bool initChanged = arrived || combatant.initiative != m_combatant.initiative;
    m_combatant = combatant;
    m_current = current;
    m_live = live;
    if (arrived) {
        // What was typed for the one who stood here stays with that place's last occupant.
        m_amount->setText(QString());
        setConditionsOpen(false);
    }
    if (initChanged && (arrived || !m_init->lineEdit()->hasFocus()))
        m_init->setText(QString::number(combatant.initiative));
    m_init->setEnabled(live);
    showTexts();
    showConditions();
    showControls();
    setLookState(combatant.isHidden, current, CombatantCardState::isDown(combatant), m_applied);
    m_applied = true;
}

void CombatantCard::showTexts()
{
    const Combatant& c = m_combatant;
    // One line, the whole name in the tooltip when cut.
    const QString name = CombatantCardState::shownName(c.name);
    m_name->setText(name);
    // The texts are painted: a screen reader hears them from the card.
    setAccessibleName(name);
    setAccessibleDescription(CombatantCardState::spokenDetails(c, m_current));
    if (m_turn->isShown() != m_current) {
        m_turn->setShown(m_current);
        // Both cards of a turn step take their new heights now, the one that lost the turn
        // first, so that the roster is not laid out around an old height (and the cards below
        // it moved, and repainted, twice).
        for (QWidget* w = m_nameRow; w && w != parentWidget(); w = w->parentWidget()) {
            if (w->layout())
                w->layout()->activate();
        }
    }
    m_hidden->setShown(c.isHidden);
    m_source->setText(CombatantCardState::sourceLabel(c.sourceType));
    m_stats->setText(CombatantCardState::acText(c));
    m_hpText->setText(CombatantCardState::hpText(c));
    m_bar->setShare(CombatantCardState::hpShare(c));
    const bool down = CombatantCardState::isDown(c);
    m_deathRow->setVisible(down);
    m_successes->setCount(c.deathSavesSuccess);
    m_failures->setCount(c.deathSavesFail);
}

void CombatantCard::showConditions()
{
    const QStringList names = CombatantCardState::conditions(m_combatant.conditions);
    if (names == m_shownConditions)
        return;
    m_shownConditions = names;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i < m_badges.size()) {
            m_badges[i]->setText(names[i]);
            continue;
        }
        m_badges << m_badgesHost->add(
            CardSpot::makeBadge(m_badgesHost, AppBadgeVariant::secondary, names[i]));
    }
    while (m_badges.size() > names.size())
        m_badgesHost->remove(m_badges.takeLast());
    m_badgesRow->setVisible(!names.isEmpty());
    for (QPushButton* button : m_conditionButtons)
        setButtonVariant(button, names.contains(button->accessibleName()) ? ButtonVariant::Filled
                                                                          : ButtonVariant::Outlined);
}

void CombatantCard::showControls()
{
    m_controls->setVisible(m_live);
    m_savesRow->setVisible(CombatantCardState::isDown(m_combatant));
    m_push->setVisible(CombatantCardState::canPush(m_combatant));
}

void CombatantCard::setConditionsOpen(bool open)
{
    if (open == m_conditionsOpen)
        return;
    m_conditionsOpen = open;
    if (open && m_conditionButtons.isEmpty()) {
        buildPanel();
        m_shownConditions.clear();
        showConditions();
    }
    m_panel->setVisible(open);
}

QList<CardSpot*> CombatantCard::conditionBadges() const
{
    return m_badges;
}

// --- The look ---

void CombatantCard::setLookState(bool hidden, bool current, bool down, bool animate)
{
    if (m_applied && hidden == m_lookHidden && current == m_lookCurrent && down == m_lookDown)
        return;
    m_from = currentLook();
    m_lookHidden = hidden;
    m_lookCurrent = current;
    m_lookDown = down;
    m_fade->stop();
    if (animate)
        m_fade->start();
    applyOpacity();
    update();
}

CombatantCard::Look CombatantCard::currentLook() const
{
    const Look to = lookFor(tokensFor(this), m_lookHidden, m_lookCurrent, m_lookDown);
    if (m_fade->state() != QAbstractAnimation::Running)
        return to;
    return mix(m_from, to, m_fade->currentValue().toDouble());
}

void CombatantCard::applyOpacity()
{
    static_cast<CardVeil*>(m_fadeVeil)->setOpacity(currentLook().opacity);
}

qreal CombatantCard::shownOpacity() const
{
    return 1.0 - static_cast<CardVeil*>(m_fadeVeil)->cover();
}

void CombatantCard::paintEvent(QPaintEvent* event)
{
    const Look look = currentLook();
    QPainter painter(this);
    if (paintKeptFrame(painter, look, event->rect()))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = look.borderWidth / 2;
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(look.border, look.borderWidth));
    painter.setBrush(look.fill);
    painter.drawRoundedRect(frame, kRadius, kRadius);
}

bool CombatantCard::paintKeptFrame(QPainter& painter, const Look& look, const QRect& painted)
{
    // The edge's band: the rounded corners and the border lie within it, the fill whole inside.
    constexpr int band = kRadius + 3;
    // How far the picture's straight runs go, copied piece by piece along the card's sides.
    constexpr int run = 48;
    constexpr int side = 2 * band + run;
    const QColor ground = tokensFor(this).card;
    const int w = width();
    const int h = height();
    if (ground.alpha() != 255 || devicePixelRatio() != 1.0 || w < 2 * band + 1 || h < 2 * band + 1)
        return false;
    // Drawn on the surface the card stands on, the picture is opaque: copied, each pixel is
    // what drawing the rounded box there gives, with no second blend of its soft edge.
    QByteArray key;
    for (const QRgb each : {ground.rgba(), look.border.rgba(), look.fill.rgba()})
        key.append(reinterpret_cast<const char*>(&each), sizeof(each));
    key.append(reinterpret_cast<const char*>(&look.borderWidth), sizeof(look.borderWidth));
    // The frame's rounded edge on the roster's surface, drawn small, shared by every card in
    // that look (a card made or turned then draws none) and copied along the card's sides.
    static QHash<QByteArray, QImage> edges;
    auto found = edges.constFind(key);
    if (found == edges.cend()) {
        QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(ground);
        QPainter edge(&drawn);
        edge.setRenderHint(QPainter::Antialiasing);
        const qreal inset = look.borderWidth / 2;
        edge.setPen(QPen(look.border, look.borderWidth));
        edge.setBrush(look.fill);
        edge.drawRoundedRect(QRectF(0, 0, side, side).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
        edge.end();
        // The looks a fight shows are few; those of a look changing frame by frame are not kept long.
        if (edges.size() >= 64)
            edges.clear();
        found = edges.insert(key, drawn);
    }
    const QImage& picture = *found;
    const auto copy = [&](const QPoint& at, const QRect& from) {
        if (painted.intersects(QRect(at, from.size())))
            painter.drawImage(at, picture, from);
    };
    copy({0, 0}, {0, 0, band, band});
    copy({w - band, 0}, {side - band, 0, band, band});
    copy({0, h - band}, {0, side - band, band, band});
    copy({w - band, h - band}, {side - band, side - band, band, band});
    for (int x = band; x < w - band; x += run) {
        const int piece = std::min(run, w - band - x);
        copy({x, 0}, {band, 0, piece, band});
        copy({x, h - band}, {band, side - band, piece, band});
    }
    for (int y = band; y < h - band; y += run) {
        const int piece = std::min(run, h - band - y);
        copy({0, y}, {0, band, band, piece});
        copy({w - band, y}, {side - band, band, band, piece});
    }
    const QRect inside = QRect(band, band, w - 2 * band, h - 2 * band) & painted;
    if (!inside.isEmpty())
        fillInBands(painter, inside, look.fill);
    return true;
}

void CombatantCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_fadeVeil->setGeometry(rect());
}

void CombatantCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

// --- Actions ---

bool CombatantCard::write(const std::function<void(AppDatabase&)>& action)
{
    if (!m_container || !m_live)
        return false;
    AppDatabase& db = m_container->read(databaseProvider).get();
    return runWrite(this, WriteFailure::snackBar(), [&] { action(db); });
}

bool CombatantCard::act(const std::function<void(AppDatabase&, const Combatant&)>& action)
{
    const QString encounterUuid = m_encounter.uuid;
    const std::int64_t id = m_combatant.id;
    return write([&](AppDatabase& db) {
        // Writes are synchronous: the store already holds every press made before this one,
        // even those whose change has not come back to the card yet.
        for (const Combatant& stored : store::combatantsOf(db, encounterUuid)) {
            if (stored.id == id) {
                action(db, stored);
                return;
            }
        }
    });
}

void CombatantCard::adjust(std::int64_t signedAmount, const QString& verb)
{
    act([&, encounter = m_encounter](AppDatabase& db, const Combatant& combatant) {
        CombatantCardState::adjust(db, encounter, combatant, signedAmount, verb);
    });
}

void CombatantCard::pressDamage()
{
    if (const std::optional<std::int64_t> amount = CombatantCardState::pressAmount(m_amount->text()))
        adjust(-*amount, CombatantCardState::took);
}

void CombatantCard::pressHeal()
{
    if (const std::optional<std::int64_t> amount = CombatantCardState::pressAmount(m_amount->text()))
        adjust(*amount, CombatantCardState::healed);
}

void CombatantCard::toggleCondition(const QString& name)
{
    act([&](AppDatabase& db, const Combatant& combatant) {
        CombatantCardState::toggleCondition(db, combatant, name);
    });
}

void CombatantCard::commitInit()
{
    if (!m_applied || !m_live)
        return;
    const std::optional<std::int64_t> value =
        CombatantCardState::initiativeToStore(m_init->text(), m_combatant.initiative);
    if (!value) {
        m_init->setText(QString::number(m_combatant.initiative));
        return;
    }
    write([combatant = m_combatant, value](AppDatabase& db) {
        CombatantCardState::setInitiative(db, combatant, *value);
    });
}

void CombatantCard::editCombatant()
{
    if (!m_live || !m_container)
        return;
    QPointer<CombatantCard> self(this);
    // The answer belongs to the combatant the dialog was opened for, wherever it stands by then.
    CombatantEditDialog::open(
        this, m_combatant, [self, stored = m_combatant](const CombatantEditTexts& texts) {
            if (!self)
                return;
            self->write([&](AppDatabase& db) {
                store::updateCombatant(db, stored.id, CombatantCardState::editedChanges(stored, texts));
            });
        });
}

void CombatantCard::removeCombatant()
{
    act([encounter = m_encounter](AppDatabase& db, const Combatant& combatant) {
        CombatantCardState::remove(db, encounter, combatant);
    });
}

void CombatantCard::pushToSheet()
{
    if (!CombatantCardState::canPush(m_combatant))
        return;
    const Combatant combatant = m_combatant;
    const Encounter encounter = m_encounter;
    CombatantPush::Outcome outcome = CombatantPush::Outcome::nothingToPush;
    QPointer<CombatantCard> self(this);
    const bool wrote = act([&](AppDatabase& db, const Combatant& stored) {
        const Clock& clock = m_container->read(platformProvider).clock();
        // The NPCs as stored now: one archived a moment ago must not be written to.
        outcome = CombatantPush::push(db, clock, store::activeNpcs(db), encounter, stored);
    });
    if (!wrote || !self || !isVisible())
        return;
    if (outcome == CombatantPush::Outcome::pushed)
        showSnackBar(this, QStringLiteral("Pushed HP to ") + combatant.name);
    else if (outcome == CombatantPush::Outcome::unreadableNpc)
        showSnackBar(this, QStringLiteral("Could not push HP to ") + combatant.name +
                               QStringLiteral(": its NPC data is not readable."));
}

bool CombatantCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_init->lineEdit()) {
        if (event->type() == QEvent::FocusOut) {
            commitInit();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                commitInit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_combatant_card.cpp"

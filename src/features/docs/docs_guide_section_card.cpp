/*
 * Builds the widgets of one guide section from its data. While the base class is constructed,
 * buildBody stacks the bullet or step rows and the note in one vertical layout; the constructor
 * then adds any button row at the bottom of that same layout. Links in the text call their own
 * copies of the navigate function, while buttons with a path call the one stored in the card. A
 * button row that follows the session holds both pairs of buttons, and applySession switches
 * between them as the auth state changes.
 */
#include "features/docs/docs_guide_section_card.h"

#include "features/characters/character_creator_dialog.h"
#include "features/docs/docs_cta_row.h"
#include "features/docs/docs_rich_text.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kDot = 5;
constexpr int kDotTop = 7;
constexpr int kDotGap = 10;
constexpr int kStepNumberWidth = 22;

// The dot before a bullet's text, in the foreground colour a little faded.
class BulletDot : public QWidget
{
public:
    // The height is 7 + 5 = 12: the empty 7 above the dot lowers it from the row's top towards the
    // middle of the first text line, where it stays however many lines the text takes.
    BulletDot() { setFixedSize(kDot, kDotTop + kDot); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Looked up at each paint instead of being stored. The fade multiplies the token's own
        // alpha, so an alpha of 0.5 would become 0.425.
        QColor colour = tokensFor(this).foreground;
        colour.setAlphaF(colour.alphaF() * 0.85);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(0, kDotTop, kDot, kDot));
    }
};

// The slot keeps a copy of go, so the caller's reference need not outlive the call. With the label
// as context, the connection ends when the label is deleted.
void linkTo(DocsRichText* text, const DocsGuideSectionCard::Navigate& go)
{
    QObject::connect(text, &TextRunsLabel::linkActivated, text, [go](const QString& path) { go(path); });
}

QWidget* bulletRow(const QString& text, const DocsGuideSectionCard::Navigate& go)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("docsBullet"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kDotGap);
    layout->addWidget(new BulletDot, 0, Qt::AlignTop);
    auto* body = new DocsRichText(text, roleFont(TypeRole::Body), 1.5, &AppTokens::foreground);
    linkTo(body, go);
    layout->addWidget(body, 1);
    return row;
}

QWidget* stepRow(int number, const DocsStep& step, const DocsGuideSectionCard::Navigate& go)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("docsStep"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* numberLabel = new TextLabel(QString::number(number) + QLatin1Char('.'), TextRole::BodyMedium);
    numberLabel->setObjectName(QStringLiteral("docsStepNumber"));
    numberLabel->setTextFont(roleFont(TypeRole::Strong));
    numberLabel->setColorToken(&AppTokens::foreground);
    // A fixed width makes the titles and texts of all steps start at the same x, whatever the
    // number's digits.
    numberLabel->setFixedWidth(kStepNumberWidth);
    layout->addWidget(numberLabel, 0, Qt::AlignTop);

    // Made without a parent: addLayout below hands the column to the row's layout, and the row
    // then becomes the parent of both labels.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xs);
    auto* title = new TextLabel(step.title, TextRole::BodyMedium);
    title->setObjectName(QStringLiteral("docsStepTitle"));
    // The strong role in bold, as a step's title is set.
    QFont titleFont = roleFont(TypeRole::Strong);
    titleFont.setWeight(QFont::Bold);
    title->setTextFont(titleFont);
    title->setLineHeight(1.35);
    title->setColorToken(&AppTokens::foreground);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* text = new DocsRichText(step.text, roleFont(TypeRole::Body), 1.45, &AppTokens::mutedForeground);
    linkTo(text, go);
    column->addWidget(text);
    layout->addLayout(column, 1);
    return row;
}

} // namespace

// The base is initialised before the members, so buildBody has to be static and gets go before it
// is moved into m_go. The button row needs m_container and m_go, so it waits for the constructor's
// body.
DocsGuideSectionCard::DocsGuideSectionCard(const DocsGuideSection& section, StateContainer& container,
                                           Navigate go, QWidget* parent)
    : SectionCard(section.title, section.summary, buildBody(section, go), nullptr, parent),
      m_container(container), m_go(std::move(go)), m_id(section.id)
{
    setObjectName(QStringLiteral("docsSection_") + section.id);
    if (section.cta) {
        // The cast is unchecked and relies on buildBody giving the body a QVBoxLayout; change the
        // two together.
        auto* layout = static_cast<QVBoxLayout*>(body()->layout());
        layout->addSpacing(space::lgXl);
        layout->addWidget(buildCta(*section.cta));
    }
}

QWidget* DocsGuideSectionCard::buildBody(const DocsGuideSection& section, const Navigate& go)
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    // DocsGuideView subtracts these side margins when it measures a row ahead of placing the card,
    // and it finds the rows as direct widgets of this layout.
    layout->setContentsMargins(space::xl, space::md, space::xl, space::xl);
    // Gaps are added by hand because they differ: lg between steps, mdLg between bullets, lgXl
    // above the buttons.
    layout->setSpacing(0);
    // What counts is whether steps is set, not its size: an empty list still leaves the bullets
    // out.
    if (section.steps) {
        for (qsizetype i = 0; i < section.steps->size(); ++i) {
            if (i > 0)
                layout->addSpacing(space::lg);
            layout->addWidget(stepRow(int(i) + 1, section.steps->at(i), go));
        }
    } else {
        for (qsizetype i = 0; i < section.bullets.size(); ++i) {
            if (i > 0)
                layout->addSpacing(space::mdLg);
            layout->addWidget(bulletRow(section.bullets[i], go));
        }
    }
    if (section.note) {
        // A note with no rows above it gets no gap, only the top margin.
        if (layout->count() > 0)
            layout->addSpacing(space::lg);
        auto* note = new TextLabel(*section.note, TextRole::BodyMedium);
        note->setObjectName(QStringLiteral("docsNote"));
        note->setTextFont(roleFont(TypeRole::Note));
        note->setLineHeight(1.45);
        note->setColorToken(&AppTokens::mutedForeground);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    return body;
}

QWidget* DocsGuideSectionCard::buildCta(const DocsCta& cta)
{
    // b may be a temporary, so the click handler copies the path out of it.
    auto button = [this](const DocsCtaButton& b, IconId icon = {}) {
        QPushButton* made =
            appButton(b.label, {.variant = b.filled ? ButtonVariant::Filled : ButtonVariant::Outlined,
                                .size = ButtonSize::Small,
                                .icon = icon,
                                .name = QStringLiteral("docsCta_") + b.label});
        // An empty path leaves the button unconnected, for the caller to give it another action,
        // as "Create a character" does below.
        if (!b.path.isEmpty())
            connect(made, &QPushButton::clicked, this, [this, path = b.path] { m_go(path); });
        return made;
    };
    QList<QWidget*> buttons;
    if (!cta.followsSession) {
        for (const DocsCtaButton& b : cta.buttons)
            buttons.append(button(b));
        return docsCtaRow(buttons);
    }
    // Both pairs are made once and only shown or hidden, so a sign-in never rebuilds the row.
    m_signedOutButtons = {button({QStringLiteral("Create an account"), QStringLiteral("/signup"), true}),
                          button({QStringLiteral("Log in"), QStringLiteral("/login"), false})};
    QPushButton* create = button({QStringLiteral("Create a character"), QString(), true});
    connect(create, &QPushButton::clicked, this, [this] { showCharacterCreator(this, m_container); });
    m_signedInButtons = {create,
                         button({QStringLiteral("Open campaigns"), QStringLiteral("/campaigns"), false})};
    for (QPushButton* b : m_signedOutButtons + m_signedInButtons)
        buttons.append(b);
    // Both lists are filled by now, so the callback finds every button it has to switch.
    m_container.watch(authProvider, this, [this] { applySession(); });
    applySession();
    return docsCtaRow(buttons);
}

void DocsGuideSectionCard::applySession()
{
    // Read afresh on each call, so the callback needs no arguments and repeated calls do no harm.
    const bool signedIn = m_container.read(authProvider).isSignedIn();
    for (QPushButton* b : m_signedOutButtons)
        b->setVisible(!signedIn);
    for (QPushButton* b : m_signedInButtons)
        b->setVisible(signedIn);
}

} // namespace rurevuru

#include "moc_docs_guide_section_card.cpp"

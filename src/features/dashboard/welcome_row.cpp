/*
 * Puts a greeting and a group of buttons into one box layout whose direction can be switched. The
 * two halves are built once in the constructor, and setRowWidth only turns the layout, so no
 * widget is created again on a resize. Button clicks are passed on as the row's own signals,
 * leaving the owner to decide where they lead.
 */
#include "features/dashboard/welcome_row.h"

#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QPushButton>

namespace rurevuru {

WelcomeRow::WelcomeRow(QWidget* parent) : QWidget(parent)
{
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(space::xl);

    m_texts = new QWidget(this);
    auto* texts = new QVBoxLayout(m_texts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::md);
    m_heading = new TextLabel(m_texts);
    m_heading->setObjectName(QStringLiteral("dashboardGreeting"));
    m_heading->setTextFont(roleFont(TypeRole::Headline));
    m_heading->setLineHeight(1.25);
    m_heading->setWordWrap(true);
    texts->addWidget(m_heading);
    texts->addWidget(
        mutedText(QStringLiteral("Characters, campaigns, NPCs, and upcoming sessions in one place.")));
    texts->addStretch(1);
    // Ignoring the text's preferred width, here and for the buttons, lets the equal stretch
    // factors below split a wide row into halves whatever the length of the greeting.
    m_texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_buttons = new QWidget(this);
    // Has to be installed before the first addButton call, which adds to m_buttons->layout().
    new WrapLayout(m_buttons, space::md, space::md);
    m_buttons->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(addButton(QStringLiteral("Help"), "circle-help", QStringLiteral("dashHelp"), false),
            &QPushButton::clicked, this, &WelcomeRow::helpClicked);
    connect(addButton(QStringLiteral("Shared"), "share-2", QStringLiteral("dashShared"), false),
            &QPushButton::clicked, this, &WelcomeRow::sharedClicked);
    connect(addButton(QStringLiteral("Calendar"), "calendar", QStringLiteral("dashCalendar"), false),
            &QPushButton::clicked, this, &WelcomeRow::calendarClicked);
    connect(addButton(QStringLiteral("Explore options"), "compass", QStringLiteral("dashExplore"), false),
            &QPushButton::clicked, this, &WelcomeRow::exploreClicked);
    connect(addButton(QStringLiteral("New character"), "user-plus", QStringLiteral("dashNewCharacter"), true),
            &QPushButton::clicked, this, &WelcomeRow::newCharacterClicked);

    m_layout->addWidget(m_texts, 1, Qt::AlignTop);
    m_layout->addWidget(m_buttons, 1, Qt::AlignTop);
}

// Creates a button, adds it to the wrapping group and returns it so that the constructor can
// connect its click. The order of the calls is the order on screen.
QPushButton* WelcomeRow::addButton(const QString& text, const char* icon, const QString& name, bool filled)
{
    QPushButton* button =
        appButton(text, {.variant = filled ? ButtonVariant::Filled : ButtonVariant::Outlined,
                         .icon = IconId(icon),
                         .name = name});
    button->setObjectName(name);
    m_buttons->layout()->addWidget(button);
    return button;
}

void WelcomeRow::setDisplayName(const QString& name)
{
    m_heading->setText(QStringLiteral("Welcome back, ") + name);
}

void WelcomeRow::setRowWidth(int width)
{
    const bool split = width >= kSplitWidth;
    // m_split starts out false to match the constructor's TopToBottom, so a first call with 719
    // changes nothing, while 720 turns the row side by side.
    if (split == m_split)
        return;
    m_split = split;
    m_layout->setDirection(split ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace rurevuru

#include "moc_welcome_row.cpp"

#include "features/settings/settings_screen.h"

#include "features/settings/settings_layout.h"
#include "state/router_state.h"
#include "state/state_container.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace rurevuru {

SettingsScreen::SettingsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("SettingsScreen"));
    // Made, styled, laid out and painted in the turn of the click, the frame and its panel take
    // more than a frame.
    openInSteps();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The page is kept while other pages show; what its panel holds (typed text, errors, an
    // open editor) is not: a later visit starts clean.
    container.watch(routerProvider, this, [this] {
        if (!isSettingsPath(this->container().read(routerProvider).location().path))
            dropPanel();
    });
    renderWhenShown();
}

bool SettingsScreen::isSettingsPath(const QString& path)
{
    return path.section(QLatin1Char('/'), 1, 1).compare(QLatin1String("settings"), Qt::CaseInsensitive) == 0;
}

void SettingsScreen::dropPanel()
{
    // The frame stays, styled and laid out: made again on a later visit, with its panel, the
    // turn that shows the page would make, style, lay out and paint all of it.
    if (m_layout != nullptr)
        m_layout->dropPanels();
}

QString SettingsScreen::section() const
{
    return params().section.value_or(QStringLiteral("account"));
}

void SettingsScreen::render()
{
    // The frame is made when the page first shows, or out of sight ahead of that when the
    // page opens in steps: the page at /settings that only lies beneath a section's page
    // never makes a panel.
    if (!isVisible() && !outOfItsStack())
        return;
    if (m_layout == nullptr) {
        m_layout = new SettingsLayout(container(), section(), this);
        layout()->addWidget(m_layout);
        // Made ahead, out of sight, the frame shows with the page: showing it now would
        // style it in this turn, which the steps leave to the next.
        if (isVisible())
            m_layout->show();
        return;
    }
    if (m_layout->section() != section())
        m_layout->showSection(section());
}

bool SettingsScreen::opening() const
{
    return m_layout != nullptr && m_layout->makingPanel() && isVisible();
}

bool SettingsScreen::outOfItsStack() const
{
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    return stack != nullptr && stack->indexOf(const_cast<SettingsScreen*>(this)) < 0;
}

void SettingsScreen::showEvent(QShowEvent* event)
{
    RoutePage::showEvent(event);
    if (m_layout == nullptr)
        render();
}

void SettingsScreen::routeChanged()
{
    renderNow();
}

} // namespace rurevuru

#include "moc_settings_screen.cpp"

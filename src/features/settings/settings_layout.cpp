#include "features/settings/settings_layout.h"

#include "features/settings/settings_pages.h"
#include "features/settings/settings_sections.h"
#include "features/settings/settings_toc.h"
#include "theme/spacing.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

QScrollArea* scrollArea(QWidget* content, const QString& name)
{
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    usePageScrollBars(area);
    area->setWidget(content);
    content->setAutoFillBackground(false);
    return area;
}

} // namespace

SettingsLayout::SettingsLayout(StateContainer& container, const QString& section, QWidget* parent)
    : QWidget(parent), m_container(container), m_section(section),
      m_header(new PageHeader(settingsSectionById(section).description)), m_body(new QWidget),
      m_bodyRow(new QHBoxLayout(m_body)), m_toc(new SettingsToc(section))
{
    setObjectName(QStringLiteral("settings-layout"));
    m_header->setObjectName(QStringLiteral("settings-page-header"));
    m_body->setObjectName(QStringLiteral("settings-body"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    page->setSpacing(space::xl);
    page->addWidget(m_header);
    page->addWidget(m_body, 1);

    auto* tocHolder = new QWidget;
    m_tocColumn = new QVBoxLayout(tocHolder);
    m_tocColumn->setContentsMargins(0, 0, 0, 0);
    m_tocColumn->addWidget(m_toc);
    m_tocColumn->addStretch(1);
    m_tocScroll = scrollArea(tocHolder, QStringLiteral("settings-toc-scroll"));
    m_tocScroll->setFixedWidth(kTocWidth);

    auto* panelHolder = new QWidget;
    panelHolder->setObjectName(QStringLiteral("settings-panels"));
    // What a panel draws stays where it was when the column grows or shrinks at its end:
    // only what the change uncovers is painted, not the whole screen of panels again.
    panelHolder->setAttribute(Qt::WA_StaticContents);
    m_panelColumn = new QVBoxLayout(panelHolder);
    m_panelColumn->setContentsMargins(0, 0, 0, 0);
    m_panelColumn->setSpacing(space::xl);
    // The column grows to hold its panels before it places them: a panel that grew was
    // otherwise squeezed into the column's old height first and laid out and painted again a
    // turn later, once the scroll area had made room.
    m_panelColumn->setSizeConstraint(QLayout::SetMinimumSize);
    m_panelColumn->addStretch(1);
    m_panelScroll = scrollArea(panelHolder, QStringLiteral("settings-panel-scroll"));

    m_bodyRow->setContentsMargins(0, 0, 0, 0);
    m_bodyRow->setSpacing(space::xl);
    m_bodyRow->addWidget(m_tocScroll, 0, Qt::AlignTop);
    m_bodyRow->setAlignment(m_tocScroll, Qt::Alignment());
    m_bodyRow->addWidget(m_panelScroll, 1);
    m_body->installEventFilter(this);

    showSection(section);
}

SettingsLayout::~SettingsLayout() = default;

QList<QWidget*> SettingsLayout::panels() const
{
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& panel : m_panels)
        if (panel)
            shown.append(panel);
    return shown;
}

void SettingsLayout::showSection(const QString& section)
{
    m_section = section;
    m_header->setDescription(settingsSectionById(section).description);
    m_toc->setCurrent(section);
    // A panel's own button may have led here: it goes once control is back in the loop.
    for (const QPointer<QWidget>& old : m_panels) {
        if (!old)
            continue;
        old->hide();
        m_panelColumn->removeWidget(old);
        old->deleteLater();
    }
    m_panels.clear();
    const int first = m_panelColumn->indexOf(m_toc) + 1;
    // Made inside their column: a panel made on its own and moved in afterwards would be
    // styled twice, once as a window and again in the page.
    QWidget* column = m_panelColumn->parentWidget();
    for (const SettingsPanel& panel : settingsPanelsFor(section)) {
        if (!panel.make)
            continue;
        QWidget* made = panel.make(m_container, column);
        made->setObjectName(panel.name);
        m_panelColumn->insertWidget(first + int(m_panels.size()), made);
        m_panels.append(made);
    }
    m_panelScroll->verticalScrollBar()->setValue(0);
    // The layout shows the new panels once control is back in the loop; laying them out then
    // asks for more layout passes, each posted behind the window's pending repaint. Laid out
    // to the end right after they show, the page is drawn once, as it settles, rather than
    // once half laid out and again.
    QMetaObject::invokeMethod(
        this,
        [] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Every widget shown asks to be drawn in an event of its own, also queued behind
            // the repaint: taken now, they join it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        },
        Qt::QueuedConnection);
}

bool SettingsLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        arrange(m_body->width());
    return QWidget::eventFilter(watched, event);
}

void SettingsLayout::arrange(int bodyWidth)
{
    const bool sideBySide = bodyWidth >= kSideBySideMinWidth;
    if (sideBySide == m_sideBySide && m_toc->parentWidget() != nullptr)
        return;
    m_sideBySide = sideBySide;
    // Only the contents move between the two arrangements: the panels, which may hold
    // focus and typed text, stay where they are.
    if (sideBySide) {
        m_panelColumn->removeWidget(m_toc);
        m_tocColumn->insertWidget(0, m_toc);
        m_tocScroll->show();
        m_bodyRow->setSpacing(space::xl);
    } else {
        m_tocColumn->removeWidget(m_toc);
        m_panelColumn->insertWidget(0, m_toc);
        m_tocScroll->hide();
        m_bodyRow->setSpacing(0);
    }
    m_toc->show();
}

} // namespace rurevuru

#include "moc_settings_layout.cpp"

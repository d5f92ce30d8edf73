#include "features/combat/encounter_area.h"

#include "features/combat/combat_sidebar.h"
#include "features/combat/encounter_main.h"
#include "theme/spacing.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace rurevuru {
namespace {

// Stacked, the roster above the sidebar, the area grows as the log takes a line or a card
// joins, and is laid out inside the height it still has before the page's column has made it
// room. Squeezed for that pass, the roster would move every card in view (and repaint it),
// then again once the area is resized: its items keep the heights they need meanwhile, what
// overflows the area waiting for the resize.
class StackingBox : public QBoxLayout
{
public:
    using QBoxLayout::QBoxLayout;

    void setGeometry(const QRect& rect) override
    {
        QRect room = rect;
        if (direction() == QBoxLayout::TopToBottom && hasHeightForWidth())
            room.setHeight(std::max(rect.height(), totalHeightForWidth(rect.width())));
        QBoxLayout::setGeometry(room);
    }
};

} // namespace

EncounterArea::EncounterArea(EncounterMain* main, CombatSidebar* sidebar, QWidget* parent)
    : QWidget(parent), m_main(main), m_sidebar(sidebar)
{
    setObjectName(QStringLiteral("encounterArea"));
    m_box = new StackingBox(QBoxLayout::LeftToRight, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(space::xl);
    m_box->addWidget(m_main, 1, Qt::AlignTop);
    if (m_sidebar)
        m_box->addWidget(m_sidebar, 0, Qt::AlignTop);
    arrange(width(), true);
}

void EncounterArea::setSidebar(CombatSidebar* sidebar)
{
    m_sidebar = sidebar;
    m_box->addWidget(m_sidebar, 0, Qt::AlignTop);
    arrange(width(), true);
}

void EncounterArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void EncounterArea::arrange(int width, bool always)
{
    const bool sideBySide = width >= kSideBySideMinWidth;
    if (sideBySide == m_sideBySide && !always)
        return;
    m_sideBySide = sideBySide;
    m_box->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_box->setStretchFactor(m_main, sideBySide ? 1 : 0);
    m_box->setAlignment(m_main, sideBySide ? Qt::AlignTop : Qt::Alignment());
    const int reserved = sideBySide && !m_sidebar ? CombatSidebar::kWidth + m_box->spacing() : 0;
    m_box->setContentsMargins(0, 0, reserved, 0);
    if (!m_sidebar)
        return;
    QSizePolicy policy = m_sidebar->sizePolicy();
    policy.setRetainSizeWhenHidden(sideBySide);
    m_sidebar->setSizePolicy(policy);
    m_box->setAlignment(m_sidebar, sideBySide ? Qt::AlignTop : Qt::Alignment());
    if (sideBySide) {
        m_sidebar->setFixedWidth(CombatSidebar::kWidth);
    } else {
        m_sidebar->setMinimumWidth(0);
        m_sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace rurevuru

#include "moc_encounter_area.cpp"

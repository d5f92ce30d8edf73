/*
 * Builds the left navigation column and keeps it in step with the location, the catalog counts,
 * the unread count and the user's layout. A change in a watched provider runs rebuild(), which
 * reads them all afresh, has buildOrderedNav() turn them into rows and hands these to the list.
 * The width drives the form: setCollapsed() only starts the animation, its values set the fixed
 * width, and resizeEvent() rebuilds once that width crosses the narrow limit. The column paints
 * the background and border itself, behind its parts.
 */
#include "features/shell/app_sidebar.h"

#include "features/characters/character_creator_dialog.h"
#include "features/shell/nav_row_list.h"
#include "features/shell/profile_footer.h"
#include "features/shell/quiet_scroll_area.h"
#include "state/catalog_providers.h"
#include "state/catalog_type_counts.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/app_navigation.h"
#include "widgets/brand_mark.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace rurevuru {

// The brand at the top of the sidebar: one tap target that goes to the dashboard.
class SidebarBrand : public QAbstractButton
{
public:
    // The mark and the chevron are made without a parent; adding them to the row layout makes this
    // button their owner.
    explicit SidebarBrand(QWidget* parent = nullptr)
        : QAbstractButton(parent), m_mark(new BrandMark(false)), m_chevron(new QWidget)
    {
        setObjectName(QStringLiteral("sidebarBrand"));
        setAccessibleName(QStringLiteral("Dashboard"));
        setCursor(Qt::PointingHandCursor);
        // Reached with Tab but not by a press, so a click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        // Has the toolkit repaint when the pointer enters or leaves; the highlight in paintEvent()
        // depends on it.
        setAttribute(Qt::WA_Hover);
        setFixedHeight(48);
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(space::md, space::md, space::md, space::md);
        m_row->setSpacing(space::md);
        m_row->addWidget(m_mark, 1);
        m_chevron->setFixedSize(16, 16);
        // Both children let the mouse through, so a press anywhere on them reaches the button.
        m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(m_chevron, 0, Qt::AlignVCenter);
        connect(this, &QAbstractButton::clicked, this, [this] { goTo(this, QStringLiteral("/")); });
    }

    // Switches between the full brand and the mark alone. The narrow form drops the side margins
    // and centres the mark; the wide one clears the alignment so that the mark fills its cell
    // again.
    void setNarrow(bool narrow)
    {
        // The first call must go through even for false, the initial value of m_narrow, or the
        // wide form would never be applied.
        if (m_formSet && narrow == m_narrow)
            return;
        m_formSet = true;
        m_narrow = narrow;
        m_mark->setCollapsed(narrow);
        m_chevron->setVisible(!narrow);
        m_row->setContentsMargins(narrow ? 0 : space::md, space::md, narrow ? 0 : space::md, space::md);
        m_row->setAlignment(m_mark, narrow ? Qt::AlignCenter : Qt::Alignment());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 8, 8);
            painter.fillPath(path, tokens.sidebarAccent);
        }
        // The chevron is drawn here, at the place the layout gave its empty widget. In the narrow
        // form that widget is hidden and its geometry no longer counts.
        if (!m_narrow)
            Icons::paint(painter, QRectF(m_chevron->geometry()), IconId("chevrons-up-down"),
                         tokens.mutedForeground, 14);
    }

private:
    BrandMark* m_mark;
    // Holds the chevron's place in the row and paints nothing itself.
    QWidget* m_chevron;
    QHBoxLayout* m_row;
    bool m_narrow = false;
    bool m_formSet = false;
};

// The parts are made without a parent and get one as they go into the layouts. The watches are
// tied to this widget, and the first rebuild() comes last, once the parts and the width it uses
// are in place.
AppSidebar::AppSidebar(StateContainer& container, bool collapsed, std::function<void()> onToggle,
                       QWidget* parent)
    : QWidget(parent), m_container(container), m_collapsed(collapsed), m_onToggle(std::move(onToggle)),
      m_brand(new SidebarBrand), m_scroll(new QuietScrollArea),
      m_list(new NavRowList([this] { createCharacter(); })), m_footer(new ProfileFooter(container, false)),
      m_width(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("appSidebar"));
    auto* column = new QVBoxLayout(this);
    // Rows draw inside their own insets, so the border along the right edge shows through.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* brandBox = new QVBoxLayout;
    brandBox->setContentsMargins(space::xs, space::xs, space::xs, space::xs);
    brandBox->addWidget(m_brand);
    column->addLayout(brandBox);

    auto* listBox = new QWidget;
    auto* listColumn = new QVBoxLayout(listBox);
    listColumn->setContentsMargins(space::md, space::xs, space::md, space::md);
    listColumn->setSpacing(0);
    listColumn->addWidget(m_list);
    // Takes the spare height, so a short list stays at the top.
    listColumn->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("sidebarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(listBox);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns the fill on. With both fills off, the colour painted by
    // the column shows through the list.
    listBox->setAutoFillBackground(false);
    // The list alone stretches, which keeps the footer at the bottom edge.
    column->addWidget(m_scroll, 1);
    column->addWidget(m_footer);

    m_width->setObjectName(QStringLiteral("sidebarWidthAnimation"));
    m_width->setDuration(kAnimationMs);
    m_width->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedWidth(value.toInt()); });
    // The starting width is set directly, without an animation.
    setFixedWidth(collapsed ? kCollapsedWidth : kWidth);
    setMinimumHeight(0);

    auto onChange = [this] { rebuild(); };
    container.watch(routerProvider, this, onChange);
    container.watch(catalogCountsProvider, this, onChange);
    container.watch(catalogTypeCountsProvider, this, onChange);
    container.watch(notificationsUnreadProvider, this, onChange);
    container.watch(sidebarLayoutProvider, this, onChange);
    // A widget not yet shown gets its resize event only on showing, so the first form is worked
    // out here.
    m_narrow = width() < kNarrowBelow;
    rebuild();
}

// Changes the target width and leaves the form of the content to resizeEvent(). Starting from the
// present width lets a toggle turn back half-way: at 150 on the way to 48, opening again runs from
// 150 to 256.
void AppSidebar::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_width->stop();
    m_width->setStartValue(width());
    m_width->setEndValue(collapsed ? kCollapsedWidth : kWidth);
    m_width->start();
}

void AppSidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = width() < kNarrowBelow;
    // Runs for each step of the animation, but rebuilds only when the limit is crossed: 160 is
    // still wide, 159 is narrow.
    if (narrow != m_narrow) {
        m_narrow = narrow;
        rebuild();
    }
}

// Gathers the inputs anew rather than patching the old ones, so it makes no difference which
// watched value changed or how often this runs.
void AppSidebar::rebuild()
{
    NavInputs in;
    in.layout = m_container.read(sidebarLayoutProvider).get();
    in.narrow = m_narrow;
    const Location& location = m_container.read(routerProvider).location();
    in.path = location.path;
    in.filter = location.queryValue(QStringLiteral("filter"));
    in.kind = location.queryValue(QStringLiteral("kind"));
    in.category = location.queryValue(QStringLiteral("category"));
    in.counts = m_container.read(catalogCountsProvider).get();
    in.typeCounts = m_container.read(catalogTypeCountsProvider).get();
    in.unread = m_container.read(notificationsUnreadProvider).get();
    m_inputs = in;
    // A change of page flips the current mark of two rows: the brand, the margins and the
    // footer stay as they are, and the list touches only the rows whose state changed.
    m_brand->setNarrow(m_narrow);
    // The parent is the box inside the scroll area, whose layout took the list in. These margins
    // replace the ones set in the constructor.
    m_list->parentWidget()->layout()->setContentsMargins(m_narrow ? space::xs : space::md, space::xs,
                                                         m_narrow ? space::xs : space::md, space::md);
    // m_trees is a member so that what buildOrderedNav() keeps in it lasts from one rebuild to the
    // next.
    m_list->setRows(buildOrderedNav(in, &m_trees));
    m_footer->setCollapsed(m_narrow);
}

void AppSidebar::createCharacter()
{
    showCharacterCreator(this, m_container);
}

void AppSidebar::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), tokens.sidebar);
    // The border is the last pixel column, inside the widget's own width.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), tokens.sidebarBorder);
}

} // namespace rurevuru

#include "moc_app_sidebar.cpp"

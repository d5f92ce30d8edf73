/*
 * Lays out a narrow window as a content column filling the widget, a dimming scrim over it, and
 * two side drawers with shadows that slide over both. setDrawers() records the wanted state and
 * starts the slides; their value changes call layoutDrawers(), which works out position,
 * visibility and shadow. A press on the scrim just runs the caller's callbacks, and the drawers
 * move when setDrawers() is called with the new state.
 */
#include "features/shell/mobile_shell.h"

#include "features/shell/app_sidebar.h"
#include "features/shell/backup_offer_banner.h"
#include "features/shell/pins_rail.h"
#include "features/shell/top_bar.h"
#include "features/shell/update_banner.h"
#include "theme/box_shadow_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace rurevuru {

// The shadow of a drawer, drawn behind it; the pointer passes through it.
class ShellDrawerShadow : public QWidget
{
public:
    explicit ShellDrawerShadow(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Places the shadow around the drawer's rectangle (in the parent's coordinates).
    void place(const QRect& drawer, qreal elevation)
    {
        m_elevation = elevation;
        m_shadows = BoxShadowPainter::elevationShadows(elevation, QColor::fromRgbF(0, 0, 0, 0.35));
        const QMarginsF extent = BoxShadowPainter::shadowExtent(m_shadows);
        // Rounded up so that a fractional shadow extent is not cut off at the widget's edge.
        const QMargins margins(int(std::ceil(extent.left())), int(std::ceil(extent.top())),
                               int(std::ceil(extent.right())), int(std::ceil(extent.bottom())));
        setGeometry(drawer.marginsAdded(margins));
        // The drawer's box in this widget's own coordinates: with a left margin of 20 it starts at
        // x = 20.
        m_box = QRectF(margins.left(), margins.top(), drawer.width(), drawer.height());
        setVisible(elevation > 0.01);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoxShadowPainter::paint(painter, m_box, 0, m_shadows);
    }

private:
    qreal m_elevation = 0;
    std::vector<BoxShadow> m_shadows;
    QRectF m_box;
};

namespace {

QVariantAnimation* slideAnimation(QObject* parent)
{
    auto* animation = new QVariantAnimation(parent);
    animation->setDuration(MobileShell::kSlideMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Equal ends of 0 make the value read as closed before the first slide.
    animation->setStartValue(0.0);
    animation->setEndValue(0.0);
    return animation;
}

void slideTo(QVariantAnimation* animation, bool open)
{
    const qreal target = open ? 1.0 : 0.0;
    // Starting from the present value lets a slide be reversed midway without a jump: closing at
    // 0.6 runs from 0.6 to 0.
    const qreal now = animation->currentValue().toReal();
    animation->stop();
    // qFuzzyCompare() does not work against 0, so both sides are shifted by 1.
    if (qFuzzyCompare(now + 1, target + 1))
        return;
    animation->setStartValue(now);
    animation->setEndValue(target);
    animation->start();
}

} // namespace

// Creation order sets the stacking: the content comes first, so the scrim covers it, and the
// shadows and drawers come after the scrim.
MobileShell::MobileShell(StateContainer& container, AppShellState& shell, Callbacks callbacks,
                         QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_content(new QWidget(this)),
      m_banner(new UpdateBanner(container)), m_topBar(new TopBar(container, shell, true)),
      m_scrim(new ShellScrim(this)), m_sidebarShadow(new ShellDrawerShadow(this)),
      m_sidebarDrawer(new AppSidebar(container, false, {}, this)), m_pinsShadow(new ShellDrawerShadow(this)),
      m_pinsDrawer(new PinsRail(container, this)), m_sidebarSlide(slideAnimation(this)),
      m_pinsSlide(slideAnimation(this))
{
    setObjectName(QStringLiteral("mobileShell"));
    m_sidebarDrawer->setObjectName(QStringLiteral("sidebarDrawer"));
    m_pinsDrawer->setObjectName(QStringLiteral("pinsDrawer"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The banners and the top bar are made without a parent; adding them to the column makes them
    // children of m_content.
    m_column->addWidget(m_banner);
    m_column->addWidget(new BackupOfferBanner(container));
    m_column->addWidget(m_topBar);
    connect(m_scrim, &ShellScrim::tapped, this, &MobileShell::tapScrim);
    connect(m_sidebarSlide, &QVariantAnimation::valueChanged, this, &MobileShell::layoutDrawers);
    connect(m_pinsSlide, &QVariantAnimation::valueChanged, this, &MobileShell::layoutDrawers);
    // Places and hides the closed drawers before the shell is first shown.
    layoutDrawers();
}

void MobileShell::setPage(QWidget* page)
{
    m_page = page;
    m_column->addWidget(page, 1);
    // Changing a widget's parent hides it, so a page moved here from another frame has to be shown
    // again.
    page->show();
}

QWidget* MobileShell::takePage()
{
    QWidget* page = m_page;
    if (page) {
        m_column->removeWidget(page);
        // Leaves the page without a parent, so the caller owns it from here on.
        page->setParent(nullptr);
    }
    m_page = nullptr;
    return page;
}

void MobileShell::setDrawers(bool sidebarOpen, bool pinsOpen)
{
    // Compared with the old flags, before they are updated below, so a repeated call with the same
    // state does not restart a slide.
    if (sidebarOpen != m_sidebarOpen)
        slideTo(m_sidebarSlide, sidebarOpen);
    if (pinsOpen != m_pinsOpen)
        slideTo(m_pinsSlide, pinsOpen);
    m_sidebarOpen = sidebarOpen;
    m_pinsOpen = pinsOpen;
    m_scrim->setShown(sidebarOpen || pinsOpen);
    // Needed when no slide starts: a drawer opened and closed again before it has moved is already
    // at its target, and slideTo() returns early.
    layoutDrawers();
}

void MobileShell::setScrimColor(const QColor& color)
{
    m_scrim->setColor(color);
}

void MobileShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
    m_scrim->setGeometry(rect());
    layoutDrawers();
}

void MobileShell::layoutDrawers()
{
    const auto place = [this](QWidget* drawer, ShellDrawerShadow* shadow, QVariantAnimation* slide, int width,
                              bool fromLeft) {
        // At rest the open flag decides, and the animation's value counts just while it runs.
        const qreal t = slide->state() == QAbstractAnimation::Running ? slide->currentValue().toReal()
                        : (drawer == m_sidebarDrawer ? m_sidebarOpen : m_pinsOpen) ? 1.0
                                                                                   : 0.0;
        const int hidden = width + kHiddenShadow;
        // For the 256 wide sidebar, hidden is 264: the offset is -264 at t = 0, -132 at 0.5 and 0
        // at 1. For the 264 wide pins drawer in a 400 wide shell, x goes from 408 when closed to
        // 136 when open.
        const int offset = int(std::round(-hidden + hidden * t)); // edge: -hidden when closed, 0 when open
        const int x = fromLeft ? offset : this->width() - width - offset;
        const QRect box(x, 0, width, height());
        drawer->setGeometry(box);
        drawer->setVisible(t > 0);
        shadow->place(box, kOpenElevation * t);
    };
    place(m_sidebarDrawer, m_sidebarShadow, m_sidebarSlide, kSidebarWidth, true);
    place(m_pinsDrawer, m_pinsShadow, m_pinsSlide, kPinsWidth, false);
    // The last one raised ends on top, so each shadow lies right under its own drawer and both
    // drawers lie above the scrim.
    m_sidebarShadow->raise();
    m_sidebarDrawer->raise();
    m_pinsShadow->raise();
    m_pinsDrawer->raise();
}

void MobileShell::tapScrim()
{
    if (m_sidebarOpen && m_callbacks.onCloseSidebar)
        m_callbacks.onCloseSidebar();
    // Read after the first callback has run, so a setDrawers() call made inside that callback is
    // taken into account.
    if (m_pinsOpen && m_callbacks.onClosePins)
        m_callbacks.onClosePins();
}

ShellScrim::ShellScrim(QWidget* parent) : QWidget(parent), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("shellScrim"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->setDuration(MobileShell::kScrimMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
}

void ShellScrim::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ShellScrim::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Input switches at once while the fade still runs, so a click during the fade-out already
    // reaches the page.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_fade->stop();
    // Fades from the present opacity, so a reversal midway does not flash.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

void ShellScrim::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QColor color = m_color;
    // The fade scales the colour's own alpha: 0.5 at an opacity of 0.4 paints at 0.2.
    color.setAlphaF(color.alphaF() * m_opacity);
    QPainter painter(this);
    painter.fillRect(rect(), color);
}

void ShellScrim::mousePressEvent(QMouseEvent* event)
{
    // An accepted press is not passed on to the parent widget.
    event->accept();
    emit tapped();
}

} // namespace rurevuru

#include "moc_mobile_shell.cpp"

/*
 * Builds modal dialogs in two shapes: one padded column that may scroll as a whole, or fixed
 * header and footer bands around a body that may scroll alone. open() hands the dialog to an
 * overlay layer, which calls back into placementIn() for its rectangle; that combines the limits
 * from sizeFor() with the measured content height. Later changes in the content reach the layer
 * through the event filter, which asks for a new placement. A banded scrolling body joins its
 * scroll area only after opening, so that it is laid out at its final width.
 */
#include "widgets/app_dialog.h"

#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_icon_button.h"
#include "widgets/hairline.h"
#include "widgets/overlay_host.h"
#include "widgets/rounded_outline.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace rurevuru {

namespace {

constexpr qreal kMaxAutoHeight = 640;

QWidget* wrapOf(const QList<QWidget*>& widgets, Qt::Alignment lineAlignment)
{
    auto* box = new QWidget();
    auto* wrap = new WrapLayout(box, 8, 8);
    wrap->setLineAlignment(lineAlignment);
    for (QWidget* widget : widgets)
        wrap->addWidget(widget);
    // A row of buttons that wraps grows taller as it narrows, so the box has to announce that its
    // height depends on its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    return box;
}

// The scrolling body of a banded dialog. Its height always follows the width it is given,
// so it does not measure itself at a preferred width of its own: a long text would be laid
// out once more for a width it never gets.
class BandBody : public QWidget
{
public:
    QSize sizeHint() const override { return minimumSizeHint(); }
};

// A widget without height-for-width has no useful answer for a given width, so its size hint
// stands in.
int heightAt(const QWidget* widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

} // namespace

OverlayElevation appOverlayElevation(const QWidget* context)
{
    return {12, themeFor(context).overlayShadowColor};
}

// An explicit height wins over a share of the window, and the automatic limit applies only without
// either. With a margin of 20, a window 800 high gives min(720, 640) = 640, and one 600 high gives
// 540. A share of 1.0 in the 800 window asks for 800 and is cut to 760. The 640 cap does not bind
// explicit heights or shares.
AppDialog::Size AppDialog::sizeFor(const QSize& window, qreal width, std::optional<qreal> height,
                                   int windowMargin, std::optional<qreal> heightShare)
{
    Size size;
    // qMax keeps the upper bound from going negative in a window smaller than its margins;
    // std::clamp requires the lower bound not to exceed the upper.
    size.width = int(std::floor(std::clamp<qreal>(width, 0, qMax(0, window.width() - 2 * windowMargin))));
    qreal limit = std::clamp<qreal>(0.9 * window.height(), 0, kMaxAutoHeight);
    if (height)
        limit = *height;
    else if (heightShare)
        limit = *heightShare * window.height();
    // Whatever was asked for, the dialog keeps its distance to the window's edges.
    size.maxHeight =
        int(std::floor(std::clamp<qreal>(limit, 0, qMax(0, window.height() - 2 * windowMargin))));
    return size;
}

AppDialog::AppDialog(const QString& title, QWidget* child, qreal width, bool scrollable, QWidget* parent)
    : AppDialog(title, child, width, scrollable, Options(), parent)
{}

AppDialog::AppDialog(const QString& title, QWidget* child, qreal width, bool scrollable,
                     const Options& options, QWidget* parent)
    : QWidget(parent), m_child(child ? child : new QWidget()), m_width(width), m_scrollable(scrollable),
      m_height(options.height), m_barrier(options.barrier), m_windowMargin(options.windowMargin),
      m_heightShare(options.heightShare), m_quietBeneath(options.quietBeneath)
{
    if (options.banded) {
        buildBanded(title, options);
        // Made after the rest so that it lies on top of the bands; the same holds for the other
        // branch.
        m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
        return;
    }
    m_content = buildContent(title, options);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    if (m_scrollable) {
        m_scroll = new QScrollArea();
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setWidget(m_content);
        // Must follow setWidget(), which switches the background fill on and would hide the
        // dialog's painted surface.
        m_content->setAutoFillBackground(false);
        frame->addWidget(m_scroll);
        // A body that grows or shrinks changes the dialog's height.
        m_content->installEventFilter(this);
    } else {
        frame->addWidget(m_content);
    }
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

// Serves both shapes and sets m_title, m_description and m_closeButton on the way; the last two
// stay unset when the options leave them out. The widgets get their parent when the caller adds
// the returned row to its own layout.
QLayout* AppDialog::buildTitleRow(const QString& title, const Options& options)
{
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    m_title = new TextLabel(title, TextRole::HeadlineMedium);
    // A given role replaces the default font and line height together.
    if (options.titleRole) {
        m_title->setTextRole(*options.titleRole);
    } else {
        m_title->setTextFont(appFont(18, 600, -0.36));
        m_title->setLineHeight(1.3);
    }
    m_title->setColorToken(&AppTokens::popoverForeground);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    if (!options.description.isEmpty()) {
        m_description = new TextLabel(options.description, TextRole::BodyMedium);
        m_description->setLineHeight(1.45);
        m_description->setColorToken(&AppTokens::mutedForeground);
        m_description->setWordWrap(true);
        texts->addSpacing(options.descriptionGap);
        texts->addWidget(m_description);
    }

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(0);
    titleRow->addLayout(texts, 1);
    if (!options.headerActions.isEmpty()) {
        titleRow->addSpacing(12);
        titleRow->addWidget(wrapOf(options.headerActions, Qt::AlignLeft), 0, Qt::AlignTop);
    }
    if (options.closeButton) {
        titleRow->addSpacing(12);
        m_closeButton = new AppIconButton(IconId(IconName::close), QStringLiteral("Close"));
        // The layer exists only after open(), so it is looked up at click time and the button does
        // nothing before then.
        connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
            if (m_layer)
                m_layer->dismiss();
        });
        titleRow->addWidget(m_closeButton, 0, Qt::AlignTop);
    }
    return titleRow;
}

QWidget* AppDialog::buildContent(const QString& title, const Options& options)
{
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    column->addLayout(buildTitleRow(title, options));
    column->addSpacing(16);
    // A scrolling dialog is sized to its content, so the child needs no stretch. Otherwise the
    // dialog takes the full allowed height and the child absorbs the spare room.
    column->addWidget(m_child, m_scrollable ? 0 : 1);
    if (!options.actions.isEmpty()) {
        column->addSpacing(16);
        column->addWidget(wrapOf(options.actions, Qt::AlignRight));
    }
    return content;
}

void AppDialog::buildBanded(const QString& title, const Options& options)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    m_header = new QWidget();
    auto* header = new QVBoxLayout(m_header);
    header->setContentsMargins(kBandInsetX, kBandInsetY, kBandInsetX - 8, kBandInsetY);
    header->addLayout(buildTitleRow(title, options));
    frame->addWidget(m_header);
    frame->addWidget(new Hairline);

    // Stays without a parent when scrollable, until placeBandBody() hands it over; the destructor
    // covers the case where that never happens.
    m_content = m_scrollable ? new BandBody() : new QWidget();
    auto* body = new QVBoxLayout(m_content);
    body->setContentsMargins(kBandInsetX, kBandInsetY, kBandInsetX, kBandInsetY);
    body->addWidget(m_child, m_scrollable ? 0 : 1);
    if (m_scrollable) {
        m_scroll = new QScrollArea();
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        // The body goes into the scroll area once the dialog has its place (see open()).
        m_scroll->viewport()->setAutoFillBackground(false);
        frame->addWidget(m_scroll, 1);
        m_content->installEventFilter(this);
    } else {
        frame->addWidget(m_content, 1);
    }

    // Without a footer m_footer stays null and there is a single hairline. naturalHeight() counts
    // on this, so a hairline added here must be added there too.
    if (options.leadingActions.isEmpty() && options.actions.isEmpty())
        return;
    frame->addWidget(new Hairline);
    m_footer = new QWidget();
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(kBandInsetX, 12, kBandInsetX, 12);
    footer->setSpacing(8);
    for (QWidget* widget : options.leadingActions)
        footer->addWidget(widget, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    for (QWidget* widget : options.actions)
        footer->addWidget(widget, 0, Qt::AlignVCenter);
    frame->addWidget(m_footer);
}

AppDialog::~AppDialog()
{
    // A banded body that never went into its scroll area (the dialog was not opened).
    if (m_content && !m_content->parent())
        delete m_content;
}

// Uses the size hint because the bar's actual width means nothing until it has been shown and laid
// out.
int AppDialog::barExtent() const
{
    return m_scroll ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
}

// The height the dialog wants, which may exceed limit; callers compare or cap it. With 118 of
// bands and a limit of 600, a body 500 high beside the bar gives 618, which is returned at once. A
// body 400 high gives 518, so it is measured again without the bar. Dialogs without bands ignore
// limit.
int AppDialog::naturalHeight(int width, int limit) const
{
    if (!m_header)
        return heightAt(m_content, width);
    // Two hairlines with a footer, one without.
    const int fixed = heightAt(m_header, width) + (m_footer ? heightAt(m_footer, width) + 2 : 1);
    if (!m_scroll)
        return fixed + heightAt(m_content, width);
    // Measured beside the scroll bar first: a body that overflows is then laid out at the one
    // width it will have, and only a body that fits is measured again at the full width.
    const int beside = fixed + heightAt(m_content, width - barExtent());
    return beside > limit ? beside : fixed + heightAt(m_content, width);
}

void AppDialog::placeBandBody()
{
    const bool overflows = naturalHeight(width(), height()) > height();
    // Fixing the bar before the body goes in gives an overflowing body its narrower width from the
    // start, instead of a layout at full width and then another beside the bar.
    m_scroll->setVerticalScrollBarPolicy(overflows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    if (m_scroll->widget())
        return;
    // Gives the scroll area its real geometry first, so the body is sized against that and not
    // against a default size.
    layout()->activate();
    m_scroll->setWidget(m_content);
    // The scroll area fills what it is given; the body shows the dialog's surface.
    m_content->setAutoFillBackground(false);
}

QRect AppDialog::placementIn(const QSize& window) const
{
    const Size size = sizeFor(window, m_width, m_height, m_windowMargin, m_heightShare);
    int height = size.maxHeight;
    // A scrollable dialog shrinks to its content, while others take the whole limit. Content 300
    // high under a limit of 640 gives 300, centred in a window 800 high at y = 250.
    if (m_scrollable)
        height = qMin(height, naturalHeight(size.width, size.maxHeight));
    return {(window.width() - size.width) / 2, (window.height() - height) / 2, size.width, height};
}

OverlayLayer* AppDialog::open(QWidget* context, bool barrierDismissible)
{
    OverlayOptions options;
    options.scrim = m_barrier.value_or(dialogBarrierColor());
    options.barrierDismissible = barrierDismissible;
    options.radius = kRadius;
    options.elevation = appOverlayElevation(context).elevation;
    options.owner = context;
    options.quietBeneath = m_quietBeneath;
    QPointer<AppDialog> self(this);
    options.place = [self](const QSize& window) { return self ? self->placementIn(window) : QRect(); };
    m_layer = OverlayHost::of(context)->open(this, options);
    connect(m_layer, &OverlayLayer::finished, this, &AppDialog::finished);
    // Has to come after the layer is opened, because it decides about overflow from the dialog's
    // own width and height.
    if (m_header && m_scroll)
        placeBandBody();
    return m_layer;
}

void AppDialog::closeDialog()
{
    if (m_layer)
        m_layer->close();
}

bool AppDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The content posts a layout request when its size needs change. Before open() there is no
    // layer to tell, and the event itself still goes on to the content.
    if (watched == m_content && event->type() == QEvent::LayoutRequest && m_layer)
        m_layer->relayout();
    return QWidget::eventFilter(watched, event);
}

void AppDialog::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).popover);
}

void AppDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizes before the body is in place are skipped, leaving the first placement to open().
    // Later ones only decide again whether the bar stays on.
    if (m_header && m_scroll && m_scroll->widget())
        placeBandBody();
    static_cast<RoundedOutline*>(m_outline)->cover();
}

} // namespace rurevuru

#include "moc_app_dialog.cpp"

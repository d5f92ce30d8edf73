/*
 * Draws labels and badges as layout items instead of widgets, with one host widget doing the
 * painting and the tooltips for all of them. The layout asks a spot for its hints and gives it a
 * rectangle; the host's paint event then draws the shown spots that meet the area to repaint.
 * Measurements are made when first asked for and kept until invalidate drops them. The host lists
 * its spots beside the layout's own items, so they must come and go through add and remove to keep
 * the two in step.
 */
#include "features/combat/card_spot.h"

#include "theme/app_theme.h"
#include "theme/kept_text.h"
#include "theme/tabular_text.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "widgets/app_badge.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace rurevuru {
namespace {

constexpr int kBadgeHeight = 24;
// A wrapped label's hint is worked out at no more than this width.
constexpr qreal kWrapHintWidth = 480;

qreal pixelSizeOf(const QFont& font)
{
    // A font set in points reports a pixel size of -1; its points are converted at 96 to the inch,
    // so 12 points give 16 pixels.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

} // namespace

CardSpot::CardSpot(QWidget* host, bool badge) : m_host(host), m_badge(badge) {}

CardSpot* CardSpot::makeText(QWidget* host, const TextLook& look, const QString& text)
{
    auto* spot = new CardSpot(host, false);
    spot->m_font = roleFont(look.role);
    spot->m_lineHeight = typeStyle(look.role).lineHeight;
    // A look without a colour token falls back to that of medium body text.
    spot->m_token = look.token ? look.token : AppTheme::textToken(TextRole::BodyMedium);
    spot->m_wrap = look.wrap;
    spot->m_tabular = look.tabular;
    spot->m_text = text;
    return spot;
}

// Font, line height and token are not set for a badge; its hints and its painting branch off on
// m_badge before they would need them.
CardSpot* CardSpot::makeBadge(QWidget* host, AppBadgeVariant variant, const QString& text)
{
    auto* spot = new CardSpot(host, true);
    spot->m_variant = variant;
    spot->m_text = text;
    return spot;
}

void CardSpot::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void CardSpot::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    // The cached sizes stay, since the text is the same; sizeHint and minimumSize look at m_shown
    // before they use them.
    m_shown = shown;
    // A label hidden or shown asks its layout again, as this does; where it stood repaints.
    if (QLayout* layout = m_host->layout())
        layout->invalidate();
    m_host->update(m_rect);
}

// For a new text, which can alter both size and line breaks: the caches go first, so that the
// layout measures afresh when it asks again.
void CardSpot::changed()
{
    invalidate();
    m_lines.clear();
    if (QLayout* layout = m_host->layout())
        layout->invalidate();
    m_host->update(m_rect);
}

// Drops the measurements but not all of m_lines; changed clears that itself. A font height of -1
// means not measured yet.
void CardSpot::invalidate()
{
    m_sizeHint.reset();
    m_minimumSizeHint.reset();
    m_oneLineWidth.reset();
    m_lines.forgetOneLine();
    m_fontHeight = -1;
}

// --- The room asked for, as a label's or a badge's layout item asks ---

qreal CardSpot::lineBox() const
{
    return pixelSizeOf(m_font) * m_lineHeight;
}

qreal CardSpot::fontHeight() const
{
    if (m_fontHeight < 0)
        m_fontHeight = QFontMetricsF(m_font).height();
    return m_fontHeight;
}

qreal CardSpot::oneLineWidth() const
{
    // Measured the way it is painted: tabular text has its own width, which can differ from the
    // plain advance.
    if (!m_oneLineWidth)
        m_oneLineWidth = m_tabular ? tabularTextWidth(m_font, m_text) : oneLineAdvance(m_text, m_font);
    return *m_oneLineWidth;
}

int CardSpot::lineCountFor(qreal width) const
{
    if (!m_wrap)
        return 1;
    return m_lines.countAt(m_text, m_font, 0, oneLineWidth(), width);
}

QList<QString> CardSpot::linesAt(qreal width) const
{
    return m_lines.at(m_text, m_font, 0, width);
}

QSize CardSpot::ownSizeHint() const
{
    if (m_badge)
        return AppBadge::sizeFor(m_text);
    qreal width = oneLineWidth();
    if (m_wrap)
        width = qMin(width, kWrapHintWidth);
    // Rounded up: at 100.4 a width of 100 would be too narrow for the text, and it would be
    // wrapped or shortened. The height is then taken at this same whole width.
    const int textWidth = int(std::ceil(width));
    return {textWidth, heightForWidth(textWidth)};
}

QSize CardSpot::ownMinimumSizeHint() const
{
    // The least a badge or a label shrinks to is the room for an ellipsis.
    if (m_badge)
        return AppBadge::sizeFor(QStringLiteral("\u2026"));
    const QFontMetricsF metrics(m_font);
    return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("\u2026")))),
            int(std::ceil(qMax(lineBox(), fontHeight())))};
}

QSize CardSpot::sizeHint() const
{
    if (!m_shown)
        return {0, 0};
    if (!m_sizeHint) {
        // A widget's item takes the larger of its hints, within its bounds.
        QSize hint = ownSizeHint().expandedTo(ownMinimumSizeHint());
        if (m_badge)
            hint.setHeight(kBadgeHeight);
        m_sizeHint = hint;
    }
    return *m_sizeHint;
}

QSize CardSpot::minimumSize() const
{
    if (!m_shown)
        return {0, 0};
    if (!m_minimumSizeHint) {
        // Its width may shrink to the least hint; a label that does not wrap, or a badge,
        // keeps its height.
        const QSize least = ownMinimumSizeHint();
        const QSize hint = ownSizeHint();
        // A wrapping label asks for one line only here, because its real height depends on the
        // width and comes from heightForWidth.
        int height = m_wrap ? least.height() : qMax(hint.height(), least.height());
        if (m_badge)
            height = kBadgeHeight;
        m_minimumSizeHint = QSize(least.width(), height);
    }
    return *m_minimumSizeHint;
}

QSize CardSpot::maximumSize() const
{
    // A badge grows in neither direction; below, a label may widen freely, and only a wrapping one
    // may also grow taller.
    if (m_badge)
        return {ownSizeHint().width(), kBadgeHeight};
    if (m_wrap)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return {QWIDGETSIZE_MAX, ownSizeHint().height()};
}

int CardSpot::heightForWidth(int width) const
{
    if (!m_shown)
        return -1;
    const int lines = lineCountFor(width);
    // One line takes the larger of line box and font height, and each further line adds a box:
    // with a box of 20 and a font height of 22, three lines need 2 × 20 + 22 = 62.
    return int(std::ceil((lines - 1) * lineBox() + qMax(lineBox(), fontHeight())));
}

void CardSpot::setGeometry(const QRect& rect)
{
    // The layout may hand over more than the maximum; the excess is left at the right and the
    // bottom, so a badge in a row 40 high stays 24 high at its top.
    const QRect placed(rect.topLeft(), rect.size().boundedTo(maximumSize()));
    if (placed == m_rect)
        return;
    // Where it stood and where it stands both paint again, as a moved widget's do.
    m_host->update(m_rect);
    m_rect = placed;
    m_host->update(m_rect);
}

bool CardSpot::isCut() const
{
    // Tabular text is painted whole and never shortened with an ellipsis, and a badge is not
    // reported as cut.
    if (m_badge || m_tabular)
        return false;
    if (!m_wrap)
        return oneLineWidth() > m_rect.width();
    return false;
}

// --- Painting ---

void CardSpot::paint(QPainter& painter) const
{
    if (!m_shown || m_rect.isEmpty())
        return;
    if (m_badge) {
        painter.save();
        AppBadge::paintBadge(painter, QRectF(m_rect), m_text, m_variant, tokensFor(m_host));
        painter.restore();
        return;
    }
    paintText(painter);
}

void CardSpot::paintText(QPainter& painter) const
{
    painter.save();
    painter.translate(m_rect.topLeft());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    // The token is a pointer to a member, looked up at each paint, so a change of theme needs only
    // a repaint.
    painter.setPen(tokensFor(m_host).*m_token);
    const QFontMetricsF metrics(m_font);
    const qreal box = lineBox();
    const qreal width = m_rect.width();
    const QList<QString> lines =
        m_wrap ? linesAt(width) : QList<QString>{m_tabular ? m_text : elidedKept(m_font, m_text, width)};
    // A first line's box shorter than the font's own height pushes the glyphs down, so that
    // no accent or descender is cut.
    const qreal lead = qMax<qreal>(0, (metrics.height() - box) / 2);
    for (int i = 0; i < lines.size(); ++i) {
        // With a box of 20, a font height of 24 and an ascent of 19, lead is 2 and the first
        // baseline 2 - 2 + 19 = 19, so the glyphs start at 0. With a box of 28, lead is 0 and the
        // baseline 0 + 2 + 19 = 21, centred in the box.
        const qreal lineTop = lead + i * box;
        const qreal baseline = lineTop + (box - metrics.height()) / 2 + metrics.ascent();
        if (m_tabular) {
            paintTabularText(
                painter, m_font,
                QRectF(0, baseline - metrics.ascent(), tabularTextWidth(m_font, lines[i]), metrics.height()),
                lines[i], Qt::AlignLeft);
            continue;
        }
        drawTextKept(painter, QPointF(0, baseline), lines[i]);
    }
    // The host paints its spots with one painter, so a translation left in place would shift the
    // next spot.
    painter.restore();
}

// --- The host ---

CardSpotHost::CardSpotHost(QWidget* parent) : QWidget(parent) {}

CardSpot* CardSpotHost::add(CardSpot* spot)
{
    // The host must have its layout set before this. The layout takes the spot over; m_spots only
    // points to it.
    layout()->addItem(spot);
    m_spots << spot;
    return spot;
}

void CardSpotHost::remove(CardSpot* spot)
{
    // Taking an item out of a layout does not delete it, so that falls to this method. It comes
    // last, after the spot has left both lists and its geometry has been read for the repaint.
    layout()->removeItem(spot);
    m_spots.removeOne(spot);
    update(spot->geometry());
    delete spot;
}

void CardSpotHost::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const CardSpot* spot : std::as_const(m_spots)) {
        // Skips spots outside the rectangle to repaint, so a change in one does not draw the whole
        // card again.
        if (spot->isShown() && event->rect().intersects(spot->geometry()))
            spot->paint(painter);
    }
}

bool CardSpotHost::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Spots are not widgets, so their tooltips arrive here. The first shown spot under the pointer
    // that has toolTipWhenCut set answers: with its full text if cut, otherwise by hiding a tip
    // left over from another. Elsewhere QWidget handles the event.
    for (const CardSpot* spot : std::as_const(m_spots)) {
        if (spot->toolTipWhenCut() && spot->isShown() && spot->geometry().contains(help->pos())) {
            if (spot->isCut())
                QToolTip::showText(help->globalPos(), spot->text(), this);
            else
                QToolTip::hideText();
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace rurevuru

#include "moc_card_spot.cpp"

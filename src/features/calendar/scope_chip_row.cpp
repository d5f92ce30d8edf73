#include "features/calendar/scope_chip_row.h"

#include "features/calendar/tone_dot.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QPainter>
#include <QStaticText>

#include <cmath>

namespace rurevuru {
namespace {

constexpr int kPadX = 11;
constexpr int kPadY = 6;
constexpr int kGap = 6;
constexpr int kRadius = 8;
constexpr int kSpacing = space::md;
// A 13-pixel label's line at 1.3 times its size, rounded up.
constexpr int kLabelLine = 17;
constexpr int kChipHeight = kLabelLine + 2 * kPadY + 2;

QFont chipFont()
{
    return roleFont(TypeRole::DetailStrong);
}

// The room for a label in a chip of the width: the chip less its padding, dot and gap.
qreal labelWidth(int chipWidth)
{
    return chipWidth - 2 * kPadX - ToneDot::kSize - kGap - 2;
}

} // namespace

// A layout's item for the row, which takes the box it is given grown by the ring's reach.
class ReachingItem final : public QWidgetItem
{
public:
    explicit ReachingItem(QWidget* row) : QWidgetItem(row) {}

    QSize sizeHint() const override { return shrunk(QWidgetItem::sizeHint()); }
    QSize minimumSize() const override { return shrunk(QWidgetItem::minimumSize()); }
    QSize maximumSize() const override { return shrunk(QWidgetItem::maximumSize()); }
    int heightForWidth(int width) const override
    {
        const int height = QWidgetItem::heightForWidth(width + 2 * ScopeChipRow::kReach);
        return height < 0 ? height : qMax(0, height - 2 * ScopeChipRow::kReach);
    }
    void setGeometry(const QRect& box) override
    {
        const int reach = ScopeChipRow::kReach;
        QWidgetItem::setGeometry(box.adjusted(-reach, -reach, reach, reach));
    }
    QRect geometry() const override
    {
        const int reach = ScopeChipRow::kReach;
        return QWidgetItem::geometry().adjusted(reach, reach, -reach, -reach);
    }

private:
    static QSize shrunk(const QSize& size)
    {
        const int reach = 2 * ScopeChipRow::kReach;
        return {size.width() >= QWIDGETSIZE_MAX ? size.width() : qMax(0, size.width() - reach),
                size.height() >= QWIDGETSIZE_MAX ? size.height() : qMax(0, size.height() - reach)};
    }
};

// ---- The row ----------------------------------------------------------------------------------

ScopeChipRow::ScopeChipRow(QWidget* parent) : PaintedControls(parent)
{
    setItemsCheckable(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QLayoutItem* ScopeChipRow::layoutItem()
{
    return new ReachingItem(this);
}

void ScopeChipRow::setChips(std::vector<ScopeChip> chips)
{
    if (chips == m_chips)
        return;
    const QString hovered = hoveredItem() >= 0 ? m_chips[std::size_t(hoveredItem())].scope : QString();
    const QString pressed = pressedItem() >= 0 ? m_chips[std::size_t(pressedItem())].scope : QString();
    const QString current = hasItem(currentItem()) ? m_chips[std::size_t(currentItem())].scope : QString();
    // Shaping a label is the dear part: a label already measured keeps its width.
    QHash<QString, qreal> measured;
    QHash<QString, int> places;
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        measured.insert(m_chips[i].label, m_textWidths[i]);
        places.insert(m_chips[i].scope, int(i));
    }
    const QFontMetricsF metrics(chipFont());
    std::vector<qreal> widths(chips.size());
    std::vector<qreal> shownWidths(chips.size(), -1);
    std::vector<QStaticText> texts(chips.size());
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const auto found = measured.constFind(chips[i].label);
        widths[i] = found != measured.cend() ? *found : std::ceil(metrics.horizontalAdvance(chips[i].label));
        const int before = places.value(chips[i].scope, -1);
        if (before >= 0 && m_chips[std::size_t(before)].label == chips[i].label) {
            shownWidths[i] = m_shownWidths[std::size_t(before)];
            texts[i] = m_texts[std::size_t(before)];
        }
    }
    m_chips = std::move(chips);
    m_textWidths = std::move(widths);
    m_shownWidths = std::move(shownWidths);
    m_texts = std::move(texts);
    m_laidOutWidth = -1;
    m_hfwWidth = -1;
    // The keyboard stays on its chip, or on the one now in its place.
    const int kept = current.isNull() ? -1 : indexOf(current);
    keepItems(kept >= 0 ? kept : qBound(0, currentItem(), qMax(0, count() - 1)),
              hovered.isNull() ? -1 : indexOf(hovered), pressed.isNull() ? -1 : indexOf(pressed));
    updateGeometry();
    update();
}

void ScopeChipRow::setSelected(const QString& scope)
{
    if (scope == m_selected)
        return;
    updateItem(indexOf(m_selected));
    m_selected = scope;
    updateItem(indexOf(m_selected));
}

int ScopeChipRow::indexOf(const QString& scope) const
{
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (m_chips[i].scope == scope)
            return int(i);
    }
    return -1;
}

bool ScopeChipRow::isSelected(int index) const
{
    return index >= 0 && index < count() && m_chips[std::size_t(index)].scope == m_selected;
}

int ScopeChipRow::chipWidth(int index) const
{
    const int width = int(2 * kPadX + ToneDot::kSize + kGap + m_textWidths[std::size_t(index)] + 2);
    return qMin(width, kMaxWidth);
}

int ScopeChipRow::place(int width, std::vector<QRect>* rects) const
{
    // Lines as the wrapping layout makes them: a chip goes on the line while it fits, and a
    // chip wider than the row is cut to it.
    const int area = qMax(1, width - 2 * kReach);
    if (rects)
        rects->assign(m_chips.size(), QRect());
    int x = 0;
    int y = 0;
    bool lineEmpty = true;
    for (int index = 0; index < count(); ++index) {
        const int chip = qMin(chipWidth(index), area);
        if (!lineEmpty && x + kSpacing + chip > area) {
            y += kChipHeight + kSpacing;
            x = 0;
            lineEmpty = true;
        }
        if (!lineEmpty)
            x += kSpacing;
        if (rects)
            (*rects)[std::size_t(index)] = QRect(kReach + x, kReach + y, chip, kChipHeight);
        x += chip;
        lineEmpty = false;
    }
    return (count() > 0 ? y + kChipHeight : 0) + 2 * kReach;
}

void ScopeChipRow::layOut() const
{
    if (m_laidOutWidth == width())
        return;
    place(width(), &m_rects);
    m_laidOutWidth = width();
}

int ScopeChipRow::heightForWidth(int width) const
{
    // Layouts ask for the same width again and again.
    if (width != m_hfwWidth) {
        m_hfwHeight = place(width, nullptr);
        m_hfwWidth = width;
    }
    return m_hfwHeight;
}

QSize ScopeChipRow::sizeHint() const
{
    // Every chip on one line.
    int width = 0;
    for (int index = 0; index < count(); ++index)
        width += chipWidth(index);
    width += qMax(0, count() - 1) * kSpacing;
    return {width + 2 * kReach, (count() > 0 ? kChipHeight : 0) + 2 * kReach};
}

QSize ScopeChipRow::minimumSizeHint() const
{
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = qMax(widest, chipWidth(index));
    return {widest + 2 * kReach, (count() > 0 ? kChipHeight : 0) + 2 * kReach};
}

QRect ScopeChipRow::chipRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    layOut();
    return m_rects[std::size_t(index)];
}

int ScopeChipRow::chipAt(const QPoint& point) const
{
    layOut();
    for (int index = 0; index < count(); ++index) {
        if (m_rects[std::size_t(index)].contains(point))
            return index;
    }
    return -1;
}

QString ScopeChipRow::toolTipOf(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Only a label cut at the widest a chip gets needs its whole text on hover.
    return chipWidth(index) >= kMaxWidth ? m_chips[std::size_t(index)].label : QString();
}

void ScopeChipRow::activate(int index)
{
    if (index >= 0 && index < count())
        emit chosen(m_chips[std::size_t(index)].scope);
}

bool ScopeChipRow::event(QEvent* event)
{
    // The labels are laid out as the row shows, in a turn before its first paint, which has
    // the whole page to paint.
    if (event->type() == QEvent::Show)
        prepareLabels();
    return PaintedControls::event(event);
}

void ScopeChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool ScopeChipRow::walkByKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // As from one chip's button to the next: on through the row, and out of it at its ends.
        focusNextPrevChild(event.key() == Qt::Key_Right || event.key() == Qt::Key_Down);
        return true;
    default:
        return false;
    }
}

void ScopeChipRow::paintEvent(QPaintEvent* event)
{
    layOut();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect dirty = event->rect();
    for (int index = 0; index < count(); ++index) {
        if (m_rects[std::size_t(index)].adjusted(-kReach, -kReach, kReach, kReach).intersects(dirty))
            paintChip(painter, index);
    }
    paintFocusRing(painter);
}

const QPixmap& ScopeChipRow::cornersOf(const QColor& fill, const QColor& border) const
{
    const qreal ratio = devicePixelRatioF();
    if (ratio != m_cachedRatio) {
        m_corners.clear();
        m_dots.clear();
        m_cachedRatio = ratio;
    }
    const QPair<QRgb, QRgb> key(fill.rgba(), border.rgba());
    auto found = m_corners.find(key);
    if (found == m_corners.end()) {
        // A box just wider and taller than its two corners: each corner as a chip of any size
        // has it, the straight edges between them one pixel of the border over the fill.
        const int side = 2 * kRadius + 2;
        QPixmap corners(QSize(side, side) * ratio);
        corners.setDevicePixelRatio(ratio);
        corners.fill(Qt::transparent);
        QPainter painter(&corners);
        paintRoundedBox(painter, QRectF(0, 0, side, side), kRadius, fill, border);
        found = m_corners.insert(key, corners);
    }
    return *found;
}

const QPixmap& ScopeChipRow::dotOf(const QColor& color, const QPointF& offset) const
{
    auto found = m_dots.find(color.rgba());
    if (found == m_dots.end()) {
        const int side = ToneDot::kSize + 2;
        QPixmap dot(QSize(side, side) * m_cachedRatio);
        dot.setDevicePixelRatio(m_cachedRatio);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        ToneDot::paint(painter, QRectF(offset, QSizeF(ToneDot::kSize, ToneDot::kSize)), color);
        found = m_dots.insert(color.rgba(), dot);
    }
    return *found;
}

const QStaticText& ScopeChipRow::labelOf(int index, qreal width) const
{
    const auto at = std::size_t(index);
    // Cutting and laying out a label shapes it: the row is painted far more often than its
    // labels or widths change.
    if (m_shownWidths[at] != width || m_texts[at].text().isNull()) {
        const ScopeChip& chip = m_chips[at];
        // A label that fits, as most do, is shown whole without shaping it once more.
        const QString shown = m_textWidths[at] <= width
                                  ? chip.label
                                  : QFontMetricsF(chipFont()).elidedText(chip.label, Qt::ElideRight, width);
        m_shownWidths[at] = width;
        m_texts[at] = QStaticText(shown.isNull() ? QStringLiteral("") : shown);
        m_texts[at].setTextFormat(Qt::PlainText);
        m_texts[at].prepare(QTransform(), chipFont());
    }
    return m_texts[at];
}

void ScopeChipRow::prepareLabels() const
{
    layOut();
    for (int index = 0; index < count(); ++index)
        labelOf(index, labelWidth(m_rects[std::size_t(index)].width()));
}

void ScopeChipRow::paintChip(QPainter& painter, int index)
{
    const AppTokens& tokens = tokensFor(this);
    const ScopeChip& chip = m_chips[std::size_t(index)];
    const QRect box = m_rects[std::size_t(index)];
    const bool selected = chip.scope == m_selected;
    painter.save();
    painter.translate(box.topLeft());
    QColor fill = selected ? lerpColor(tokens.card, tokens.primary, 0.12) : tokens.card;
    if (!selected && isEnabled() && (hoveredItem() == index || pressedItem() == index))
        fill = tokens.accent;
    QColor border = selected ? lerpColor(tokens.border, tokens.primary, 0.45) : tokens.border;
    if (showsFocus(index))
        border = tokens.ring;

    // The rounded box as the theme paints one, put together from its corners drawn once and
    // straight runs of its colours: a hundred chips each drawing their outline took frames.
    const int w = box.width();
    const int h = box.height();
    const int r = kRadius;
    const QPixmap& corners = cornersOf(fill, border);
    const qreal ratio = corners.devicePixelRatio();
    const int far = r + 2;
    const QPoint places[] = {{0, 0}, {w - r, 0}, {0, h - r}, {w - r, h - r}};
    const QPoint sources[] = {{0, 0}, {far, 0}, {0, far}, {far, far}};
    for (int corner = 0; corner < 4; ++corner)
        painter.drawPixmap(QRectF(places[corner], QSizeF(r, r)), corners,
                           QRectF(QPointF(sources[corner]) * ratio, QSizeF(r, r) * ratio));
    if (fill.alpha() > 0) {
        painter.fillRect(QRect(r, 0, w - 2 * r, h), fill);
        painter.fillRect(QRect(0, r, r, h - 2 * r), fill);
        painter.fillRect(QRect(w - r, r, r, h - 2 * r), fill);
    }
    if (border.alpha() > 0) {
        painter.fillRect(QRect(r, 0, w - 2 * r, 1), border);
        painter.fillRect(QRect(r, h - 1, w - 2 * r, 1), border);
        painter.fillRect(QRect(0, r, 1, h - 2 * r), border);
        painter.fillRect(QRect(w - 1, r, 1, h - 2 * r), border);
    }

    // The dot where a tone dot centres it, from a picture of it at the same fraction of a pixel.
    const QRectF dotBox(kPadX + 1, 0, ToneDot::kSize, h);
    const QPointF dotTop(dotBox.center().x() - ToneDot::kSize / 2.0,
                         dotBox.center().y() - ToneDot::kSize / 2.0);
    const QPoint dotPlace(int(std::floor(dotTop.x())) - 1, int(std::floor(dotTop.y())) - 1);
    painter.drawPixmap(dotPlace,
                       dotOf(chip.token ? tokens.*chip.token : chip.color, dotTop - QPointF(dotPlace)));

    const QRectF textBox(dotBox.right() + kGap, 0, labelWidth(w), h);
    const QFontMetricsF metrics(chipFont());
    painter.setFont(chipFont());
    painter.setPen(tokens.foreground);
    // The line where a label centred in the box lies.
    painter.drawStaticText(QPointF(textBox.left(), (h - metrics.ascent() - metrics.descent()) / 2),
                           labelOf(index, textBox.width()));
    painter.restore();
}

} // namespace rurevuru

#include "moc_scope_chip_row.cpp"

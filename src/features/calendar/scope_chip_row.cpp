#include "features/calendar/scope_chip_row.h"

#include "features/calendar/tone_dot.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/pointer_left.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStaticText>
#include <QToolTip>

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
static_assert(ScopeChipRow::kReach == FocusRing::kGap + FocusRing::kWidth);

QFont chipFont()
{
    return roleFont(TypeRole::DetailStrong);
}

// The room for a label in a chip of the width: the chip less its padding, dot and gap.
qreal labelWidth(int chipWidth)
{
    return chipWidth - 2 * kPadX - ToneDot::kSize - kGap - 2;
}

// ---- Accessibility: the row and each of its chips ---------------------------------------------

class ChipAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ChipAccessible(ScopeChipRow* row, QString scope) : m_row(row), m_scope(std::move(scope)) {}

    bool isValid() const override { return m_row && m_row->indexOf(m_scope) >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_row ? m_row->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_row); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const int index = m_row->indexOf(m_scope);
        if (kind == QAccessible::Name)
            return m_row->chip(index).label;
        if (kind == QAccessible::Description)
            return m_row->toolTipOf(index);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = m_row->chipRect(m_row->indexOf(m_scope));
        return {m_row->mapToGlobal(box.topLeft()), box.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.checkable = true;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const int index = m_row->indexOf(m_scope);
        state.checked = m_row->isSelected(index);
        state.focused = m_row->hasFocus() && m_row->current() == index;
        state.invisible = !m_row->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override
    {
        if ((name == pressAction() || name == toggleAction()) && isValid())
            m_row->activate(m_row->indexOf(m_scope));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const QString& scope() const { return m_scope; }

private:
    QPointer<ScopeChipRow> m_row;
    QString m_scope;
};

// Each chip's interface is made once and kept with its row, so that a screen reader holding
// one finds it again.
QHash<const ScopeChipRow*, QHash<QString, QAccessible::Id>>& chipIds()
{
    static QHash<const ScopeChipRow*, QHash<QString, QAccessible::Id>> ids;
    return ids;
}

QAccessibleInterface* accessibleOf(ScopeChipRow* row, int index)
{
    QHash<QString, QAccessible::Id>& ids = chipIds()[row];
    const QString& scope = row->chip(index).scope;
    const auto found = ids.constFind(scope);
    if (found != ids.cend())
        return QAccessible::accessibleInterface(*found);
    auto* made = new ChipAccessible(row, scope);
    ids.insert(scope, QAccessible::registerAccessibleInterface(made));
    return made;
}

class RowAccessible final : public QAccessibleWidget
{
public:
    explicit RowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    int childCount() const override { return row()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < row()->count() ? accessibleOf(row(), index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* chip = dynamic_cast<const ChipAccessible*>(child);
        return chip == nullptr ? -1 : row()->indexOf(chip->scope());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int index = row()->chipAt(row()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? accessibleOf(row(), index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int current = row()->current();
        return row()->hasFocus() && current >= 0 && current < row()->count() ? accessibleOf(row(), current)
                                                                             : nullptr;
    }

private:
    ScopeChipRow* row() const { return static_cast<ScopeChipRow*>(widget()); }
};

QAccessibleInterface* rowAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("rurevuru::ScopeChipRow") && object != nullptr && object->isWidgetType())
        return new RowAccessible(static_cast<QWidget*>(object));
    return nullptr;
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

ScopeChipRow::ScopeChipRow(QWidget* parent) : QWidget(parent)
{
    static const bool factory = [] {
        QAccessible::installFactory(rowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factory);
    // The row marks the chip the keyboard is on, not its whole box.
    setProperty("focusRing", false);
    // As the chips' buttons did: Tab reaches them, a click does not move the focus.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QLayoutItem* ScopeChipRow::layoutItem()
{
    return new ReachingItem(this);
}

ScopeChipRow::~ScopeChipRow()
{
    const QHash<QString, QAccessible::Id> ids = chipIds().take(this);
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
    if (m_filtering)
        qApp->removeEventFilter(this);
}

void ScopeChipRow::setChips(std::vector<ScopeChip> chips)
{
    if (chips == m_chips)
        return;
    const QString hovered = m_hovered >= 0 ? m_chips[std::size_t(m_hovered)].scope : QString();
    const QString pressed = m_pressed >= 0 ? m_chips[std::size_t(m_pressed)].scope : QString();
    const QString current =
        m_current >= 0 && m_current < count() ? m_chips[std::size_t(m_current)].scope : QString();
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
    m_hovered = hovered.isNull() ? -1 : indexOf(hovered);
    m_pressed = pressed.isNull() ? -1 : indexOf(pressed);
    if (m_hovered < 0)
        setHovered(-1);
    // The keyboard stays on its chip, or on the one now in its place.
    const int kept = current.isNull() ? -1 : indexOf(current);
    m_current = kept >= 0 ? kept : qBound(0, m_current, qMax(0, count() - 1));
    updateGeometry();
    update();
}

void ScopeChipRow::setSelected(const QString& scope)
{
    if (scope == m_selected)
        return;
    updateChip(indexOf(m_selected));
    m_selected = scope;
    updateChip(indexOf(m_selected));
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

bool ScopeChipRow::showsFocus(int index) const
{
    return index >= 0 && index == m_current && index < count() && showsKeyboardFocus(this);
}

void ScopeChipRow::activate(int index)
{
    if (index >= 0 && index < count())
        emit chosen(m_chips[std::size_t(index)].scope);
}

void ScopeChipRow::updateChip(int index)
{
    if (index >= 0 && index < count())
        update(chipRect(index).adjusted(-kReach, -kReach, kReach, kReach));
}

void ScopeChipRow::setHovered(int index)
{
    if (index == m_hovered && (index >= 0) == m_filtering)
        return;
    updateChip(m_hovered);
    m_hovered = index;
    updateChip(m_hovered);
    followHover(*this, index >= 0, m_filtering);
}

void ScopeChipRow::setCurrent(int index)
{
    if (index == m_current)
        return;
    updateChip(m_current);
    m_current = index;
    updateChip(m_current);
    if (hasFocus())
        tellFocus();
}

void ScopeChipRow::tellFocus()
{
    if (!QAccessible::isActive() || m_current < 0 || m_current >= count())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_current);
    QAccessible::updateAccessibility(&focus);
}

bool ScopeChipRow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hovered >= 0 && pointerLeft(*this, watched, event))
        setHovered(-1);
    return QWidget::eventFilter(watched, event);
}

bool ScopeChipRow::event(QEvent* event)
{
    // The labels are laid out as the row shows, in a turn before its first paint, which has
    // the whole page to paint.
    if (event->type() == QEvent::Show)
        prepareLabels();
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = chipAt(help->pos());
        const QString tip = toolTipOf(index);
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this, chipRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ScopeChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ScopeChipRow::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(chipAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void ScopeChipRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = chipAt(event->position().toPoint());
    setHovered(index);
    m_pressed = index;
    updateChip(index);
    if (index >= 0)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ScopeChipRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressed < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    updateChip(pressed);
    event->accept();
    // A click: released on the chip it pressed.
    if (chipAt(event->position().toPoint()) == pressed)
        activate(pressed);
}

void ScopeChipRow::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void ScopeChipRow::hideEvent(QHideEvent* event)
{
    setHovered(-1);
    m_pressed = -1;
    QWidget::hideEvent(event);
}

void ScopeChipRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // As from one chip's button to the next: on through the row, and out of it at its ends.
        event->accept();
        focusNextPrevChild(event->key() == Qt::Key_Right || event->key() == Qt::Key_Down);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (!event->isAutoRepeat())
            activate(m_current);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ScopeChipRow::focusInEvent(QFocusEvent* event)
{
    // Tab comes in at the first chip, Shift+Tab at the last; otherwise the keyboard is back
    // where it was.
    if (event->reason() == Qt::TabFocusReason)
        setCurrent(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrent(count() - 1);
    updateChip(m_current);
    QWidget::focusInEvent(event);
    tellFocus();
}

void ScopeChipRow::focusOutEvent(QFocusEvent* event)
{
    updateChip(m_current);
    QWidget::focusOutEvent(event);
}

bool ScopeChipRow::focusNextPrevChild(bool next)
{
    // Tab goes on through the row's own chips, and out of the row after the last.
    if (hasFocus() && m_current >= 0 && m_current < count()) {
        const int to = m_current + (next ? 1 : -1);
        if (to >= 0 && to < count()) {
            setCurrent(to);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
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
    // The ring of the chip the keyboard is on, as the application's ring lies around a control.
    if (showsFocus(m_current)) {
        const QRect ring = chipRect(m_current).adjusted(-kReach, -kReach, kReach, kReach);
        const qreal half = FocusRing::kWidth / 2.0;
        painter.setPen(QPen(tokensFor(this).ring, FocusRing::kWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = 8 + FocusRing::kGap;
        painter.drawRoundedRect(QRectF(ring).adjusted(half, half, -half, -half), radius, radius);
    }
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
    if (!selected && isEnabled() && (m_hovered == index || m_pressed == index))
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

#include "features/shared/shared_list_delegate.h"

#include "features/shared/shared_item_view.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_roles.h"
#include "ui/wrapped_text.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace rurevuru {

namespace {

constexpr int kButtonPadding = 12;
// Rows a layout measures, more than a first view shows even on a tall screen, and the time a
// slice after it measures for.
constexpr int kRowsEachTurn = 64;
constexpr qint64 kMeasureNanosEachTurn = 2'000'000;
constexpr int kFallbackWidth = 320;
// Painted rows whose shaped texts are kept: a few screens of them.
constexpr qsizetype kShapedRows = 256;

QFont nameFont()
{
    return roleFont(TypeRole::Strong);
}

QFont bodyFont()
{
    return roleFont(TypeRole::Body);
}

QFont buttonFont()
{
    return roleFont(TypeRole::Label);
}

int buttonWidth(const QString& text)
{
    return QFontMetrics(buttonFont()).horizontalAdvance(text) + 2 * kButtonPadding;
}

QString actionText(SharedListDelegate::Action action)
{
    switch (action) {
    case SharedListDelegate::Action::open:
        return QStringLiteral("Open");
    case SharedListDelegate::Action::unshare:
        return QStringLiteral("Unshare");
    case SharedListDelegate::Action::leave:
        break;
    }
    return QStringLiteral("Leave");
}

bool hasAction(const SharedItem& item, SharedListDelegate::Action action)
{
    switch (action) {
    case SharedListDelegate::Action::open:
        return !SharedItemView::route(item).isEmpty();
    case SharedListDelegate::Action::unshare:
        return item.kind == QLatin1String("sheet_out");
    case SharedListDelegate::Action::leave:
        break;
    }
    return item.kind == QLatin1String("campaign_joined");
}

int contentWidthOf(int rowWidth)
{
    using D = ListRowDelegate;
    return std::max(1, rowWidth - 2 * (D::kInsetX + D::kPaddingX));
}

QRect contentOf(const QRect& rowRect)
{
    using D = ListRowDelegate;
    return rowRect.adjusted(D::kInsetX + D::kPaddingX, D::kInsetY + D::kPaddingY,
                            -(D::kInsetX + D::kPaddingX), -(D::kInsetY + D::kPaddingY));
}

} // namespace

SharedListDelegate::SharedListDelegate(const LiveListModel<SharedItem>& model, QObject* parent)
    : ListRowDelegate(parent), m_model(model), m_nameFit(nameFont()), m_bodyFit(bodyFont())
{}

namespace {

// The widths of the columns that are as wide as their texts, which every row's layout and
// paint asks for: shaped once per pair of fonts, not once per row.
struct FixedWidths
{
    int type = 0;
    int updated = 0;
    int actions = 0;
    // Each action's button, by its Action value.
    int buttons[3] = {};
};

const FixedWidths& fixedWidths()
{
    static QFont measuredBody;
    static QFont measuredButton;
    static FixedWidths widths;
    static bool measured = false;
    const QFont body = bodyFont();
    const QFont button = buttonFont();
    if (!measured || body != measuredBody || button != measuredButton) {
        const QFontMetrics metrics(body);
        widths.type = std::max(metrics.horizontalAdvance(QStringLiteral("Campaign \u00B7 joined")),
                               metrics.horizontalAdvance(QStringLiteral("Campaign \u00B7 owned")));
        widths.updated = metrics.horizontalAdvance(QStringLiteral("2025-03-07")) + 2;
        using Action = SharedListDelegate::Action;
        for (const Action action : {Action::open, Action::unshare, Action::leave})
            widths.buttons[int(action)] = buttonWidth(actionText(action));
        widths.actions =
            widths.buttons[int(Action::open)] + SharedListDelegate::kButtonGap + widths.buttons[int(Action::unshare)];
        measuredBody = body;
        measuredButton = button;
        measured = true;
    }
    return widths;
}

} // namespace

SharedListDelegate::Columns SharedListDelegate::columns(int contentWidth)
{
    const FixedWidths& fixed = fixedWidths();
    Columns c;
    // Type and date are as wide as their texts; the name and details share the rest.
    c.typeWidth = fixed.type;
    c.updatedWidth = fixed.updated;
    c.actions = std::max(0, contentWidth - fixed.actions);
    const int shared = std::max(0, c.actions - c.typeWidth - c.updatedWidth - 4 * kColumnGap);
    c.nameWidth = int(shared * 1.6 / 3.4);
    c.detailsWidth = shared - c.nameWidth;
    c.type = c.name + c.nameWidth + kColumnGap;
    c.details = c.type + c.typeWidth + kColumnGap;
    c.updated = c.details + c.detailsWidth + kColumnGap;
    return c;
}

QRect SharedListDelegate::nameRect(const QRect& rowRect)
{
    const QRect content = contentOf(rowRect);
    const Columns c = columns(content.width());
    return {content.left() + c.name, content.top(), c.nameWidth, content.height()};
}

QRect SharedListDelegate::actionRect(const QRect& rowRect, const SharedItem& item, Action action)
{
    if (!hasAction(item, action))
        return {};
    const QRect content = contentOf(rowRect);
    const Columns c = columns(content.width());
    int x = content.left() + c.actions;
    for (const Action each : {Action::open, Action::unshare, Action::leave}) {
        if (!hasAction(item, each))
            continue;
        const int width = fixedWidths().buttons[int(each)];
        if (each == action)
            return {x, content.center().y() - kButtonHeight / 2 + 1, width, kButtonHeight};
        x += width + kButtonGap;
    }
    return {};
}

bool SharedListDelegate::shows(const RowTexts& texts, const SharedItem& item)
{
    return texts.made && texts.name == item.name && texts.metaJson == item.metaJson &&
           texts.updatedAt == item.updatedAt;
}

QString SharedListDelegate::keyOf(int row) const
{
    return m_model.data(m_model.index(row), ListRowKeyRole).toString();
}

SharedListDelegate::RowTexts& SharedListDelegate::textsOf(int row) const
{
    const SharedItem& item = m_model.item(row);
    const QString key = keyOf(row);
    RowTexts& texts = m_rows[key];
    if (shows(texts, item))
        return texts;
    m_shaped.remove(key);
    texts = RowTexts{.name = item.name,
                     .metaJson = item.metaJson,
                     .updatedAt = item.updatedAt,
                     .type = SharedItemView::typeLabel(item),
                     .details = SharedItemView::details(item),
                     .updated = QString(),
                     .opens = !SharedItemView::route(item).isEmpty(),
                     .made = true};
    return texts;
}

const SharedListDelegate::RowTexts* SharedListDelegate::measuredTexts(int row) const
{
    const auto at = m_rows.constFind(keyOf(row));
    if (at == m_rows.cend() || at->width != m_width || !shows(*at, m_model.item(row)))
        return nullptr;
    return &*at;
}

int SharedListDelegate::measure(RowTexts& texts, int width) const
{
    if (texts.width != width) {
        const Columns c = columns(width);
        texts.height = std::max({kButtonHeight, m_nameFit.height(texts.name, c.nameWidth),
                                 m_bodyFit.height(texts.details, c.detailsWidth)});
        texts.width = width;
        ++m_measuredThisTurn;
    }
    return texts.height;
}

int SharedListDelegate::contentHeight(const QModelIndex& index, int width) const
{
    return measure(textsOf(index.row()), width);
}

int SharedListDelegate::guessedHeight() const
{
    return std::max({kButtonHeight, m_nameFit.lineHeight(), m_bodyFit.lineHeight()});
}

bool SharedListDelegate::mayMeasure(bool slice) const
{
    if (!m_inTurn) {
        m_inTurn = true;
        m_measuredThisTurn = 0;
        m_turnClock.start();
        // A new theme's fonts measure every row again.
        if (nameFont() != m_nameFit.font() || bodyFont() != m_bodyFit.font()) {
            m_nameFit = TextFit(nameFont());
            m_bodyFit = TextFit(bodyFont());
            for (RowTexts& texts : m_rows)
                texts.width = -1;
            m_shaped.clear();
        }
        QTimer::singleShot(0, const_cast<SharedListDelegate*>(this), &SharedListDelegate::endTurn);
    }
    // A layout measures the rows a first view needs and leaves the rest to the slices after
    // it, which measure for a while each turn.
    return m_measuredThisTurn < kRowsEachTurn ||
           (slice && m_turnClock.nsecsElapsed() < kMeasureNanosEachTurn);
}

void SharedListDelegate::endTurn()
{
    m_inTurn = false;
    // Rows a filter hides are kept for its return; only far more than a list of shares
    // holds is let go.
    if (m_rows.size() > std::max<qsizetype>(4 * qsizetype(m_model.rowCount()), 4096)) {
        QSet<QString> listed;
        for (int row = 0; row < m_model.rowCount(); ++row)
            listed.insert(keyOf(row));
        m_rows.removeIf([&listed](const auto& entry) { return !listed.contains(entry.key()); });
    }
    if (m_waiting)
        measureWaiting();
}

bool SharedListDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The list itself is no editor: what the base makes of an editor's keys and focus (Tab
    // closing it, a focus out committing it) must not reach it.
    if (watched != m_view)
        return ListRowDelegate::eventFilter(watched, event);
    if (event->type() == QEvent::Show && m_waiting) {
        // Two turns on: the turn after the show paints the list, and a slice measured in it
        // too made it the longest of the visit.
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (m_waiting)
                    measureWaiting();
            });
        });
    }
    return false;
}

void SharedListDelegate::measureWaiting()
{
    if (m_view != nullptr) {
        if (!m_view->isVisible())
            return;
        // The width the list has now, which its next layout asks for.
        if (m_view->viewport()->width() > 0)
            m_width = contentWidthOf(m_view->viewport()->width());
    }
    if (m_width < 0)
        return;
    m_waiting = false;
    const int guess = guessedHeight();
    bool taller = false;
    int row = std::max(0, m_firstGuessed);
    m_firstGuessed = std::numeric_limits<int>::max();
    for (; row < m_model.rowCount(); ++row) {
        if (measuredTexts(row) != nullptr)
            continue;
        if (!mayMeasure(true)) {
            m_waiting = true;
            m_firstGuessed = row;
            break;
        }
        taller = measure(textsOf(row), m_width) != guess || taller;
    }
    // The rows measured stood at the guessed height: the list lays out again only where
    // one of them is taller.
    if (taller)
        emit sizeHintChanged(m_model.index(0));
}

QSize SharedListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int rowWidth = option.rect.width() > 0 ? option.rect.width() : kFallbackWidth;
    if (const auto* shown = qobject_cast<const QAbstractItemView*>(option.widget);
        shown != nullptr && shown->viewport()->width() > 0)
        rowWidth = shown->viewport()->width();
    const int width = contentWidthOf(rowWidth);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view != m_view) {
        m_view = const_cast<QAbstractItemView*>(view);
        if (m_view != nullptr)
            m_view->installEventFilter(const_cast<SharedListDelegate*>(this));
    }
    m_width = width;
    int height = 0;
    if (const RowTexts* measured = measuredTexts(index.row()))
        height = measured->height;
    // A list out of sight is laid out at whatever width it has; its rows are measured when
    // it shows.
    else if ((view == nullptr || view->isVisible()) && mayMeasure(false))
        height = contentHeight(index, width);
    else {
        height = guessedHeight();
        m_waiting = true;
        m_firstGuessed = std::min(m_firstGuessed, index.row());
    }
    return {rowWidth, height + 2 * (kPaddingY + kInsetY)};
}

void SharedListDelegate::rowsChanged(const RowsChange& change)
{
    if (change.kind != RowsChange::Kind::data || m_width < 0)
        return;
    // A changed item is measured again at once: the list lays out again only where its
    // height changed.
    for (int row = change.first; row <= change.last && row < m_model.rowCount(); ++row) {
        const auto at = m_rows.constFind(keyOf(row));
        if (at == m_rows.cend() || at->width != m_width || shows(*at, m_model.item(row)))
            continue;
        const int before = at->height;
        if (measure(textsOf(row), m_width) != before)
            emit sizeHintChanged(m_model.index(row));
    }
}

void SharedListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const AppTokens& tokens = tokensFor(option.widget);
    m_primary = tokens.primary;
    ListRowDelegate::paint(painter, option, index);
    const SharedItem& item = m_model.item(index.row());
    QPoint pointer(-1, -1);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        pointer = view->viewport()->mapFromGlobal(QCursor::pos());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(buttonFont());
    // "Open" is an outlined button, "Unshare" and "Leave" text buttons, as the theme draws them.
    for (const Action action : {Action::open, Action::unshare, Action::leave}) {
        const QRect box = actionRect(option.rect, item, action);
        if (box.isEmpty())
            continue;
        QPainterPath path;
        path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const bool hovered = box.contains(pointer);
        if (hovered)
            painter->fillPath(path, tokens.accent);
        else if (action == Action::open)
            painter->fillPath(path, tokens.background);
        if (action == Action::open) {
            painter->setPen(QPen(tokens.border, 1));
            painter->drawPath(path);
        }
        painter->setPen(hovered ? tokens.accentForeground : tokens.foreground);
        painter->drawText(box, Qt::AlignCenter, actionText(action));
    }
    // A line under every row but the last: the border token at 60 % of its own opacity.
    if (index.row() + 1 < m_model.rowCount()) {
        QColor line = tokens.border;
        line.setAlphaF(line.alphaF() * 0.6f);
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), line);
    }
    painter->restore();
}

const SharedListDelegate::ShapedRow& SharedListDelegate::shapedOf(int row, const RowTexts& texts,
                                                                  int width) const
{
    const QString key = keyOf(row);
    auto at = m_shaped.find(key);
    if (at != m_shaped.end() && at->width == width)
        return *at;
    if (at == m_shaped.end()) {
        if (m_shaped.size() >= kShapedRows)
            m_shaped.clear();
        at = m_shaped.insert(key, ShapedRow());
    }
    const Columns c = columns(width);
    const std::array<std::pair<const TextFit*, const QString*>, 4> parts{{{&m_nameFit, &texts.name},
                                                                          {&m_bodyFit, &texts.type},
                                                                          {&m_bodyFit, &texts.details},
                                                                          {&m_bodyFit, &texts.updated}}};
    const std::array<int, 4> widths{c.nameWidth, c.typeWidth, c.detailsWidth, c.updatedWidth};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto layout = std::make_shared<QTextLayout>(*parts[i].second, parts[i].first->font());
        // Kept shaped: a layout lets go of its glyphs once laid out unless told to keep them.
        layout->setCacheEnabled(true);
        at->heights[i] = layOutWrapped(*layout, std::max(1, widths[i]));
        at->texts[i] = std::move(layout);
    }
    at->width = width;
    return *at;
}

void SharedListDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                      const RowColors& colors) const
{
    RowTexts& texts = textsOf(index.row());
    // The date only shows: rows laid out but never painted do not turn their times local.
    if (texts.updated.isNull())
        texts.updated = SharedItemView::updatedText(m_model.item(index.row()));
    const ShapedRow& shaped = shapedOf(index.row(), texts, rect.width());
    const Columns c = columns(rect.width());
    const int middle = rect.center().y();
    const std::array<int, 4> xs{c.name, c.type, c.details, c.updated};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        painter.setPen(i == 0 ? (texts.opens ? m_primary : colors.text) : colors.muted);
        shaped.texts[i]->draw(&painter, QPointF(rect.left() + xs[i], middle - shaped.heights[i] / 2));
    }
}

bool SharedListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool handled = ListRowDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> at = rowClickAt(event, option, index);
    if (!at)
        return handled;
    const SharedItem item = m_model.item(index.row());
    for (const Action action : {Action::open, Action::unshare, Action::leave}) {
        if (actionRect(option.rect, item, action).contains(*at)) {
            emit actionClicked(item, action);
            return true;
        }
    }
    // The name is a link where the item opens.
    if (nameRect(option.rect).contains(*at) && hasAction(item, Action::open)) {
        emit actionClicked(item, Action::open);
        return true;
    }
    return handled;
}

QList<RowButton> SharedListDelegate::rowButtons(const QModelIndex& index, const QRect& rowRect) const
{
    const SharedItem& item = m_model.item(index.row());
    QList<RowButton> buttons;
    for (const Action action : {Action::open, Action::unshare, Action::leave}) {
        if (hasAction(item, action))
            buttons.append({action == Action::open ? RowAction::open : RowAction::remove,
                            actionRect(rowRect, item, action), actionText(action)});
    }
    return buttons;
}

void SharedListDelegate::trigger(const QModelIndex& index, RowAction action, const QRect&)
{
    const SharedItem item = m_model.item(index.row());
    for (const Action each : {Action::open, Action::unshare, Action::leave}) {
        const bool matches = each == Action::open ? action == RowAction::open : action == RowAction::remove;
        if (matches && hasAction(item, each)) {
            emit actionClicked(item, each);
            return;
        }
    }
}

} // namespace rurevuru

#include "moc_shared_list_delegate.cpp"

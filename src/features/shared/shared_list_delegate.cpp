#include "features/shared/shared_list_delegate.h"

#include "features/shared/shared_item_view.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/wrapped_text.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rurevuru {

namespace {

constexpr int kButtonPadding = 12;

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

int wrappedHeight(const QFont& font, const QString& text, int width)
{
    return wrappedTextHeight(font, text, width);
}

QRect contentOf(const QRect& rowRect)
{
    using D = ListRowDelegate;
    return rowRect.adjusted(D::kInsetX + D::kPaddingX, D::kInsetY + D::kPaddingY,
                            -(D::kInsetX + D::kPaddingX), -(D::kInsetY + D::kPaddingY));
}

} // namespace

SharedListDelegate::SharedListDelegate(const LiveListModel<SharedItem>& model, QObject* parent)
    : ListRowDelegate(parent), m_model(model)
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

int SharedListDelegate::contentHeight(const QModelIndex& index, int width) const
{
    const SharedItem& item = m_model.item(index.row());
    const Columns c = columns(width);
    return std::max({kButtonHeight, wrappedHeight(nameFont(), item.name, c.nameWidth),
                     wrappedHeight(bodyFont(), SharedItemView::details(item), c.detailsWidth)});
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

void SharedListDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                      const RowColors& colors) const
{
    const SharedItem& item = m_model.item(index.row());
    const Columns c = columns(rect.width());
    const int middle = rect.center().y();
    const auto block = [&](const QFont& font, const QColor& color, const QString& text, int x, int width) {
        const int height = wrappedHeight(font, text, width);
        painter.setPen(color);
        drawWrappedText(painter, font,
                        QRect(rect.left() + x, middle - height / 2, std::max(1, width), height), text);
    };
    const bool opens = !SharedItemView::route(item).isEmpty();
    block(nameFont(), opens ? m_primary : colors.text, item.name, c.name, c.nameWidth);
    block(bodyFont(), colors.muted, SharedItemView::typeLabel(item), c.type, c.typeWidth);
    block(bodyFont(), colors.muted, SharedItemView::details(item), c.details, c.detailsWidth);
    block(bodyFont(), colors.muted, SharedItemView::updatedText(item), c.updated, c.updatedWidth);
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

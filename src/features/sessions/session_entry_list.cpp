/*
 * Draws a session tool's entries as list rows, with a "Remove" that is painted instead of being a
 * widget. Painting, clicks, rowButtons() and removeRect() all take the button's place from
 * buttonRect(), so what is seen and what reacts agree. rowsOf() turns document entries into keyed
 * rows, and apply() gives rows to the model and then refits the height. A click on the button
 * leaves as removeClicked with the row's number; the list drops nothing itself, and its rows
 * change through apply().
 */
#include "features/sessions/session_entry_list.h"

#include "data/json/json_util.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_delegate.h"
#include "widgets/keyed_row_list.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rurevuru {

namespace {

constexpr int kButtonHeight = 32;
constexpr int kButtonPadding = 12;
constexpr int kButtonGap = 12;
constexpr qreal kButtonRadius = 6;

QString removeText()
{
    return QStringLiteral("Remove");
}

int buttonWidth()
{
    // Measured in the font that paint() draws the word with; a different font there would no
    // longer fit the width.
    return QFontMetrics(roleFont(TypeRole::Label)).horizontalAdvance(removeText()) + 2 * kButtonPadding;
}

// The row's "Remove" inside the row's rectangle, at the end of its content, centred.
QRect buttonRect(const QRect& rowRect)
{
    const int right = rowRect.right() - ListRowDelegate::kInsetX - ListRowDelegate::kPaddingX;
    const int width = buttonWidth();
    // QRect's right edge is inclusive, hence the + 1: with right 379 and width 70 the button
    // covers 310 to 379. Vertically, a row from 0 to 47 has its centre at 23, so the button starts
    // at 8 and leaves 8 pixels free on both sides.
    return {right - width + 1, rowRect.center().y() - kButtonHeight / 2 + 1, width, kButtonHeight};
}

class SessionEntryDelegate final : public ListRowDelegate
{
public:
    SessionEntryDelegate(SessionEntryList::Style style, std::function<void(int)> onRemove, QObject* parent)
        : ListRowDelegate(parent), m_style(style), m_onRemove(std::move(onRemove))
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ListRowDelegate::paint(painter, option, index);
        if (!m_style.removable)
            return;
        const AppTokens& tokens = tokensFor(option.widget);
        QPoint pointer(-1, -1);
        // The cursor is mapped into the viewport because option.rect is in those coordinates.
        // Without an item view the point stays at -1, -1 and the button is drawn unlit.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
            pointer = view->viewport()->mapFromGlobal(QCursor::pos());
        const QRect button = buttonRect(option.rect);
        // The view uses one painter for its rows, so the hint, font and pen set here must not
        // carry over.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (button.contains(pointer)) {
            QPainterPath path;
            path.addRoundedRect(QRectF(button), kButtonRadius, kButtonRadius);
            painter->fillPath(path, lerpColor(tokens.accent, tokens.foreground, 0.08));
        }
        painter->setFont(roleFont(TypeRole::Label));
        painter->setPen(tokens.primary);
        painter->drawText(button, Qt::AlignCenter, removeText());
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // The base class sees the event first, and its answer stands unless the click turns out to
        // be on the button.
        const bool handled = ListRowDelegate::editorEvent(event, model, option, index);
        if (!m_style.removable)
            return handled;
        const std::optional<QPoint> at = rowClickAt(event, option, index);
        if (!at)
            return handled;
        if (!buttonRect(option.rect).contains(*at))
            return handled;
        // The callback gets the row's number at the time of the click, not its key.
        m_onRemove(index.row());
        return true;
    }

    QList<RowButton> rowButtons(const QModelIndex&, const QRect& rowRect) const override
    {
        if (!m_style.removable)
            return {};
        return {{RowAction::remove, buttonRect(rowRect), removeText()}};
    }

    void trigger(const QModelIndex& index, RowAction action, const QRect&) override
    {
        // Ends in the same callback as a mouse click, so both ways of removing act alike.
        if (action == RowAction::remove && m_style.removable)
            m_onRemove(index.row());
    }

protected:
    int textWidth(int width) const
    {
        // With a button 70 wide, a 300 pixel row leaves 218 for text. In a row too narrow for
        // both, the width stays at 1 instead of turning negative.
        return m_style.removable ? std::max(1, width - buttonWidth() - kButtonGap) : width;
    }

    int contentHeight(const QModelIndex& index, int width) const override
    {
        // Measured at the narrowed width, since that is where the text wraps; a removable row is
        // at least as high as its button.
        const int text = ListRowDelegate::contentHeight(index, textWidth(width));
        return m_style.removable ? std::max(text, kButtonHeight) : text;
    }

    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override
    {
        // Has to be the width contentHeight() measured with, or the text could wrap into more
        // lines than the row has room for.
        const int width = textWidth(rect.width());
        const int height = ListRowDelegate::contentHeight(index, width);
        // Beside the button a short text stands at the row's middle.
        const int top = rect.top() + std::max(0, (rect.height() - height) / 2);
        const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
        QFont title = AppTheme::textFont(TextRole::BodyMedium);
        if (m_style.strongTitle)
            title.setWeight(QFont::DemiBold);
        const QString text = index.data(Qt::DisplayRole).toString();
        painter.setFont(title);
        painter.setPen(colors.text);
        // Receives the area the title really took, wrapped lines included, so that the detail can
        // start beneath it.
        QRect used;
        painter.drawText(QRect(rect.left(), top, width, height), flags, text, &used);
        const QString detail = index.data(ListRowDetailRole).toString();
        if (detail.isEmpty())
            return;
        // With a title ending at pixel 39 the detail starts at 40 plus the gap; without a title it
        // starts at the top plus the gap.
        const int detailTop = (text.isEmpty() ? top : used.bottom() + 1) + kDetailGap;
        painter.setFont(AppTheme::textFont(TextRole::BodySmall));
        painter.setPen(m_style.detailInBody ? colors.text : colors.muted);
        painter.drawText(QRect(rect.left(), detailTop, width, std::max(0, top + height - detailTop)), flags,
                         detail);
    }

private:
    SessionEntryList::Style m_style;
    std::function<void(int)> m_onRemove;
};

} // namespace

SessionEntryList::SessionEntryList(Style style, QWidget* parent)
    : ListRowView(parent),
      m_model({.key = [](const SessionEntryRow& row) { return row.key; },
               .same = {},
               .data = [](const SessionEntryRow& row, int role) -> QVariant {
                   if (role == Qt::DisplayRole)
                       return row.title;
                   if (role == ListRowDetailRole)
                       return row.detail;
                   // Joins both texts for assistive tools, and leaves the comma out when there is
                   // no detail.
                   if (role == Qt::AccessibleTextRole)
                       return row.detail.isEmpty() ? row.title
                                                   : row.title + QStringLiteral(", ") + row.detail;
                   return {};
               }},
              this)
{
    // The delegate is a child of the list, so the captured pointer stays valid for as long as the
    // delegate can call back.
    setRowDelegate(new SessionEntryDelegate(
        style, [this](int row) { emit removeClicked(row); }, this));
    setModel(&m_model);
    // Entries are read, not picked; the page does the scrolling. The keyboard reaches them
    // by Tab, so a click on one leaves the focus where it was.
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::TabFocus);
    // Lighting the button needs mouse moves without a pressed button; rows without "Remove" have
    // nothing to light.
    setMouseTracking(style.removable);
    viewport()->setAttribute(Qt::WA_Hover, false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFitsAllRows();
}

std::vector<SessionEntryRow> SessionEntryList::rowsOf(const SessionHubMeta::Entries& entries,
                                                      const std::function<SessionEntryRow(const Json&)>& show)
{
    std::vector<SessionEntryRow> rows;
    rows.reserve(entries.size());
    // Has to outlive the loop's single steps, as it tells later rows of the same identity from
    // earlier ones.
    QHash<QString, int> seen;
    for (const Json& entry : entries) {
        SessionEntryRow row = show(entry);
        // What the row shows and when the entry was made: rows alike are told apart by order,
        // and no entry is written out whole on every delivery of a long section.
        const Json& at = json::member(entry, "at");
        // The separator keeps the parts distinct: "ab" with "c" and "a" with "bc" would otherwise
        // give the same identity. An "at" that is not a string counts as empty.
        const QString identity = (at.is_string() ? json::textOf(at) : QString()) + QLatin1Char('\x1f') +
                                 row.title + QLatin1Char('\x1f') + row.detail;
        row.key = occurrenceKey(seen, identity);
        rows.push_back(std::move(row));
    }
    return rows;
}

void SessionEntryList::apply(const std::vector<SessionEntryRow>& rows)
{
    m_model.apply(rows);
    // Comes after the model has the new rows, because the list's height follows from them.
    refitHeight();
}

QRect SessionEntryList::removeRect(int row) const
{
    return buttonRect(visualRect(m_model.index(row)));
}

} // namespace rurevuru

#include "moc_session_entry_list.cpp"

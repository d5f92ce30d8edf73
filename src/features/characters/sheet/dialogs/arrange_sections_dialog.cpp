/*
 * Builds a reorderable list of sheet sections and the dialog around it. The list holds one
 * sequence of ids and a row of widgets per position; a move changes the sequence, and refresh()
 * then rewrites the texts and arrow states of the rows where they stand. Arrow clicks go through
 * step(), while grip mouse events go through eventFilter(), dropIndexAt() and drop(). Rows can be
 * made at once, or in blocks that the caller asks for with makeRows() and puts in with
 * placeRows(). The dialog hands over an order when it is saved or when a reset is confirmed.
 */
#include "features/characters/sheet/dialogs/arrange_sections_dialog.h"

#include "features/characters/sheet/sheet_screen_model.h"
#include "state/sheet_layout_order.h"
#include "theme/box_shadow_painter.h"
#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_confirm.h"
#include "widgets/app_dialog.h"
#include "widgets/app_icon_button.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace rurevuru {
namespace {

// One row's box: its fill, a border, corner radius 8; outlined in ring while it is dragged.
class ArrangeRow : public QWidget
{
public:
    // Keeps a pointer to the list's fill token rather than a copy, so setRowFill() changes every
    // row by writing one field and repainting. The token must outlive the row's painting.
    explicit ArrangeRow(const TokenRef* fill) : m_fill(fill) {}

    void setDragged(bool dragged)
    {
        if (m_dragged == dragged)
            return;
        m_dragged = dragged;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedBox(painter, QRectF(rect()), 8, t.*(*m_fill), m_dragged ? t.ring : t.border,
                        m_dragged ? 2.0 : 1.0);
    }

private:
    const TokenRef* m_fill;
    bool m_dragged = false;
};

// Null for an id without an entry; refresh() then shows the bare id and hides the description.
const SheetSectionLabel* labelRow(const QString& id)
{
    for (const SheetSectionLabel& row : sheetSectionLabels()) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The thickness of the line that marks where a dragged row lands.
constexpr int kDropLine = 2;

} // namespace

ArrangeSectionsList::ArrangeSectionsList(const QStringList& order, QWidget* parent, int firstRows)
    : QWidget(parent), m_order(order)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    // Keeps the rows at the top when the viewport is taller than they are. addRow() and
    // placeRows() count on this stretch staying the last item of the layout.
    column->addStretch(1);
    // A negative firstRows makes all rows. With 10 ids, -1 makes 10 rows, 4 makes 4, and 20 is cut
    // down to 10.
    const qsizetype made = firstRows < 0 ? m_order.size() : qMin<qsizetype>(firstRows, m_order.size());
    for (qsizetype i = 0; i < made; ++i)
        addRow(column);
    m_inBlocks = !whole();
    refresh();
}

// Returns the next block of at most count rows, or null once the list is whole. The block has no
// parent yet, so the caller owns it until placeRows() puts it into the list.
QWidget* ArrangeSectionsList::makeRows(int count)
{
    if (whole()) {
        // The flag falls here, on the call after the one that made the last row, so a caller
        // should go on asking until it gets null. From then on setOrder() makes missing rows
        // itself.
        m_inBlocks = false;
        return nullptr;
    }
    // Rows of a block stand as far apart as the blocks, so the list looks the same whichever
    // way its rows came.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    for (int i = 0; i < count && !whole(); ++i)
        addRow(column);
    // Runs over the rows made earlier as well, which does no harm because it derives everything
    // from m_order.
    refresh();
    return block;
}

void ArrangeSectionsList::placeRows(QWidget* block)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Before the closing stretch.
    column->insertWidget(column->count() - 1, block);
}

void ArrangeSectionsList::addRow(QBoxLayout* into)
{
    // The index is fixed for the row's life: rows are added and removed at the end, and a move
    // changes texts instead of widgets. That is why the arrow handlers below can capture it by
    // value.
    const int i = int(m_rows.size());
    auto* row = new ArrangeRow(&m_fill);
    row->setObjectName(QStringLiteral("arrangeRow_%1").arg(i));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(space::mdLg, space::mdLg, space::md, space::mdLg);
    line->setSpacing(space::mdLg);
    auto* grip = new IconView(IconId("grip-vertical"), 18);
    grip->setObjectName(QStringLiteral("arrangeGrip_%1").arg(i));
    grip->setColorToken(&AppTokens::mutedForeground);
    grip->setCursor(Qt::OpenHandCursor);
    // The filter sits on the grip alone, so a drag can't begin on the texts or the rest of the
    // row.
    grip->installEventFilter(this);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xxs);
    auto* label = new TextLabel(QString(), TextRole::BodyMedium);
    label->setTextFont(roleFont(TypeRole::Strong));
    auto* description = new TextLabel(QString(), TextRole::BodySmall);
    description->setTextFont(roleFont(TypeRole::Detail));
    description->setLineHeight(1.3);
    description->setColorToken(&AppTokens::mutedForeground);
    description->setWordWrap(true);
    texts->addWidget(label);
    texts->addWidget(description);
    auto* up = new AppIconButton(IconId("arrow-up"), QStringLiteral("Move up"), 32);
    up->setObjectName(QStringLiteral("arrangeUp_%1").arg(i));
    auto* down = new AppIconButton(IconId("arrow-down"), QStringLiteral("Move down"), 32);
    down->setObjectName(QStringLiteral("arrangeDown_%1").arg(i));
    connect(up, &QAbstractButton::clicked, this, [this, i] { step(i, -1); });
    connect(down, &QAbstractButton::clicked, this, [this, i] { step(i, 1); });
    line->addWidget(grip, 0, Qt::AlignVCenter);
    line->addLayout(texts, 1);
    line->addWidget(up, 0, Qt::AlignVCenter);
    line->addWidget(down, 0, Qt::AlignVCenter);
    // Before the list's closing stretch, or at the end of a block.
    into->insertWidget(into == layout() ? into->count() - 1 : into->count(), row);
    m_rows.append(row);
    m_grips.append(grip);
    m_labels.append(label);
    m_descriptions.append(description);
    m_up.append(up);
    m_down.append(down);
}

void ArrangeSectionsList::setOrder(const QStringList& order)
{
    // An order equal to the current one leaves a running drag alone, for instance when a receiver
    // of moved() hands the same order back.
    if (order == m_order)
        return;
    // Must come before the rows change, since m_dragFrom is an index into them and could otherwise
    // point past the end.
    endDrag();
    m_order = order;
    // While the rows come in blocks, the blocks still to come make the rest.
    while (!m_inBlocks && m_rows.size() < m_order.size())
        addRow(static_cast<QVBoxLayout*>(layout()));
    while (m_rows.size() > m_order.size()) {
        // Deleted later: the row may be in the middle of delivering an event.
        m_rows.takeLast()->deleteLater();
        m_grips.removeLast();
        m_labels.removeLast();
        m_descriptions.removeLast();
        m_up.removeLast();
        m_down.removeLast();
    }
    refresh();
}

void ArrangeSectionsList::setRowFill(TokenRef fill)
{
    m_fill = fill;
    for (QWidget* row : std::as_const(m_rows))
        row->update();
}

void ArrangeSectionsList::refresh()
{
    // Bounded by both sizes because there can be fewer rows than ids while blocks are still to
    // come.
    for (int i = 0; i < m_order.size() && i < m_rows.size(); ++i) {
        const SheetSectionLabel* row = labelRow(m_order.at(i));
        m_labels.at(i)->setText(row ? row->label : m_order.at(i));
        m_descriptions.at(i)->setText(row ? row->description : QString());
        m_descriptions.at(i)->setVisible(row != nullptr);
        m_up.at(i)->setEnabled(i > 0);
        // Measured against the ids, not the rows: with 10 ids and 4 rows made, the fourth row can
        // still move down, and it then shows the id that was fifth.
        m_down.at(i)->setEnabled(i < m_order.size() - 1);
    }
}

// Takes to as a gap from 0 to the number of ids, the last meaning the end. Dragging b in [a, b, c,
// d] to gap 3 gives from 1 and to 3; to becomes 2, and the result is [a, c, b, d]. Gaps 1 and 2
// both leave b in place, yet moved() is still emitted.
void ArrangeSectionsList::drop(int from, int to)
{
    if (from < 0 || from >= m_order.size() || to < 0 || to > m_order.size())
        return;
    // The target counts in the list that still holds the dragged id.
    if (from < to)
        --to;
    const QString id = m_order.takeAt(from);
    m_order.insert(to, id);
    refresh();
    emit moved(m_order);
}

// Swaps the id with its neighbour, and the row widgets stay put. Pressing down on row 0 of [a, b,
// c] gives [b, a, c], so a second press on the same button moves b.
void ArrangeSectionsList::step(int index, int by)
{
    const int target = index + by;
    if (index < 0 || index >= m_order.size() || target < 0 || target >= m_order.size())
        return;
    m_order.move(index, target);
    refresh();
    emit moved(m_order);
}

// The box in the list's own coordinates, whatever the nesting. mapTo() requires the list to be an
// ancestor of the row, so the row's block has to be placed by then.
QRect ArrangeSectionsList::rowBox(int index) const
{
    // A row may stand in a block of its own rows, not right in the list.
    const QWidget* row = m_rows.at(index);
    return {row->mapTo(this, QPoint(0, 0)), row->size()};
}

// The gap that a height falls into: above a row's middle means before that row, below the last
// middle means the end. The dragged row counts like the others, which drop() allows for.
int ArrangeSectionsList::dropIndexAt(int y) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRect box = rowBox(i);
        if (y < box.center().y())
            return i;
    }
    return int(m_rows.size());
}

void ArrangeSectionsList::endDrag()
{
    if (m_dragFrom >= 0 && m_dragFrom < m_rows.size()) {
        static_cast<ArrangeRow*>(m_rows.at(m_dragFrom))->setDragged(false);
        m_grips.at(m_dragFrom)->setCursor(Qt::OpenHandCursor);
    }
    m_dragFrom = -1;
    m_dropAt = -1;
    update();
}

void ArrangeSectionsList::paintEvent(QPaintEvent*)
{
    if (m_dropAt < 0 || m_rows.isEmpty())
        return;
    // The line sits in the gap before the row at the drop index, or under the last row.
    const int y = m_dropAt < m_rows.size() ? rowBox(m_dropAt).top() - space::md / 2
                                           : rowBox(int(m_rows.size()) - 1).bottom() + space::md / 2;
    QPainter painter(this);
    // y is the middle of the line, so a thickness of 2 starts one pixel above it. Child rows paint
    // over their parent, which leaves the line visible just in the gaps.
    painter.fillRect(QRect(0, y - kDropLine / 2, width(), kDropLine), tokensFor(this).primary);
}

bool ArrangeSectionsList::eventFilter(QObject* watched, QEvent* event)
{
    const int grip = m_grips.indexOf(qobject_cast<QWidget*>(watched));
    if (grip < 0)
        return QWidget::eventFilter(watched, event);
    // Only the grip's mouse events are taken; anything else goes on as it came.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse == nullptr)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragFrom = grip;
        m_dropAt = grip;
        static_cast<ArrangeRow*>(m_rows.at(grip))->setDragged(true);
        m_grips.at(grip)->setCursor(Qt::ClosedHandCursor);
        update();
        return true;
    case QEvent::MouseMove:
        if (m_dragFrom < 0)
            break;
        // The event's position is relative to the grip that was pressed, which goes on receiving
        // moves while the button is held, even far outside it. Mapping to the list makes it
        // comparable with the row boxes.
        m_dropAt = dropIndexAt(m_grips.at(grip)->mapTo(this, mouse->position().toPoint()).y());
        update();
        return true;
    case QEvent::MouseButtonRelease: {
        if (m_dragFrom < 0)
            break;
        const QPoint at = m_grips.at(grip)->mapTo(this, mouse->position().toPoint());
        // Saved first because endDrag() resets m_dragFrom to -1. The drag ends before drop() so
        // that receivers of moved() find no drag under way.
        const int from = m_dragFrom;
        endDrag();
        drop(from, dropIndexAt(at.y()));
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

AppDialog* openArrangeSectionsDialog(QWidget* context, const QStringList& order,
                                     std::function<void()> onReset,
                                     std::function<void(const QStringList&)> onResult)
{
    auto* list = new ArrangeSectionsList(order);
    list->setObjectName(QStringLiteral("arrangeList"));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->setFixedHeight(440);

    AppDialog::Options options;
    options.description =
        QStringLiteral("Drag or use the arrows to reorder this character sheet. Saved to your account.");
    auto* reset = new QPushButton(QStringLiteral("Reset default"));
    reset->setObjectName(QStringLiteral("arrangeReset"));
    setButtonVariant(reset, ButtonVariant::Outlined);
    auto* save = new QPushButton(QStringLiteral("Save order"));
    save->setObjectName(QStringLiteral("arrangeSave"));
    setButtonVariant(save, ButtonVariant::Filled);
    options.actions = {reset, save};
    auto* dialog = new AppDialog(QStringLiteral("Arrange sections"), scroll, 480, false, options);
    dialog->setObjectName(QStringLiteral("arrangeDialog"));
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, list, onResult] {
        // The order and the callback are copied out before closing, so the call doesn't depend on
        // the list or on this handler's captures once the dialog is closed.
        const QStringList chosen = list->order();
        const auto callback = onResult;
        dialog->closeDialog();
        callback(chosen);
    });
    QObject::connect(reset, &QPushButton::clicked, dialog, [dialog, onReset, onResult] {
        // The dialog can go away while the question is up; the guarded pointer then turns null and
        // the answer is ignored.
        QPointer<AppDialog> open(dialog);
        showAppConfirm(dialog, QStringLiteral("Reset character sheet section order to the default?"),
                       [open, onReset, onResult](bool ok) {
                           if (!ok || !open)
                               return;
                           onReset();
                           // Checked again because onReset runs the caller's code, which may take
                           // the dialog down. In that case onResult isn't called.
                           if (!open)
                               return;
                           open->closeDialog();
                           onResult(defaultSheetLayoutOrder());
                       });
    });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_arrange_sections_dialog.cpp"

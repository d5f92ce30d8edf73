/*
 * Runs the sidebar editor: it shows a layout as rows, collects edits in an unsaved copy and writes
 * that copy to the preference on save. Controls and drags go through SidebarEdits to edit(), which
 * keeps the result in m_pending and calls render(); render() then fits the existing widgets to
 * layout(), making a row only when an entry first needs one. The rows come a few at a time, each
 * later batch set off by a paint. m_shownOrder, the top-level ids render() last placed, is what
 * the drag code measures against.
 */
#include "features/settings/sidebar_page.h"

#include "data/documents/sidebar_nav_item.h"
#include "features/settings/settings_card_body.h"
#include "features/settings/settings_text.h"
#include "features/settings/sidebar_edits.h"
#include "features/settings/sidebar_layout_row.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/run_guarded.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/app_text_field.h"
#include "widgets/hairline.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"
#include "widgets/wrap_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kDropLine = 2;
// Rows that come with the page, and about how many more each later turn makes (a group comes
// with its children): a row is some ten widgets, all made, styled and laid out in that turn.
constexpr int kFirstRows = 3;
constexpr int kRowsPerTurn = 3;

// The rows' column; while a row is dragged, a line marks where it would land.
class DropColumn : public QWidget
{
public:
    // Reads the page's drop position through the pointer at each paint, so the page has to call
    // update() after changing it; a negative value means no line.
    explicit DropColumn(const int* dropY) : m_dropY(dropY) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (*m_dropY < 0)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(0, *m_dropY - kDropLine / 2, width(), kDropLine), tokensFor(this).primary);
    }

private:
    const int* m_dropY;
};

QPushButton* button(const QString& text, const QString& name, ButtonVariant variant,
                    ButtonSize size = ButtonSize::Regular)
{
    return appButton(text, {.variant = variant, .size = size, .name = name});
}

QWidget* buttonRow(const QList<QPushButton*>& buttons)
{
    auto* row = new QWidget;
    auto* wrap = new WrapLayout(row, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : buttons)
        wrap->addWidget(b);
    return row;
}

} // namespace

SidebarPage::SidebarPage(StateContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    QPushButton* showAll = button(QStringLiteral("Select all"), QStringLiteral("sidebarSelectAll"),
                                  ButtonVariant::Outlined, ButtonSize::Small);
    QPushButton* hideAll = button(QStringLiteral("Hide all"), QStringLiteral("sidebarHideAll"),
                                  ButtonVariant::Outlined, ButtonSize::Small);
    QPushButton* save =
        button(QStringLiteral("Save sidebar"), QStringLiteral("sidebarSave"), ButtonVariant::Filled);
    QPushButton* reset =
        button(QStringLiteral("Reset default"), QStringLiteral("sidebarReset"), ButtonVariant::Outlined);
    connect(showAll, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(hideAll, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(save, &QPushButton::clicked, this, &SidebarPage::save);
    connect(reset, &QPushButton::clicked, this, &SidebarPage::reset);

    m_hideAll = hideAll;
    m_save = save;
    m_reset = reset;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionCard(
        QStringLiteral("Sidebar"),
        QStringLiteral(
            "Drag the handle or use the arrows. Uncheck Show to hide a tab. Leave the name blank to "
            "use the default. Dashboard stays visible."),
        new SettingsCardBody({buttonRow({showAll, hideAll}), buildList(), buttonRow({save, reset})})));
    m_container.watch(sidebarLayoutProvider, this, [this] { render(); });
    // Counts top-level entries, and must be set before the render() below, which makes that many.
    // That call comes last because it needs the column from buildList() and, through chainRows(),
    // the buttons.
    m_rowsToMake = kFirstRows;
    render();
}

void SidebarPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The rest of the rows come once the first ones are on screen, and each few in a turn of
    // their own: the turn after one makes them lays them out and paints them.
    if (!m_whole && !m_rowsQueued) {
        m_rowsQueued = true;
        // The first timer fires in a later turn of the event loop and the second in one after
        // that, so the current painting finishes first. Both are bound to the page, so neither
        // fires once it is gone.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &SidebarPage::makeMoreRows); });
    }
}

void SidebarPage::makeMoreRows()
{
    // Cleared first, so the paint that follows this batch can queue the next one.
    m_rowsQueued = false;
    const SidebarLayout shown = layout();
    // Whole entries are added until at least three rows are counted. An entry without children
    // followed by one with four gives 1, then 6, so the turn ends after two entries.
    for (qsizetype rows = 0; m_rowsToMake < shown.order.size() && rows < kRowsPerTurn; ++m_rowsToMake)
        rows += 1 + shown.childrenOf(shown.order[m_rowsToMake]).size();
    render();
}

void SidebarPage::chainRows()
{
    // Rows made after the page joined its window stand at the end of its focus chain: Tab goes
    // from the buttons above the list through the rows, top down, to the buttons below it.
    QWidget* last = m_lastRowStop != nullptr ? m_lastRowStop : m_hideAll;
    for (QWidget* box : std::as_const(m_newBoxes))
        last = chainTabStops(last, box);
    m_newBoxes.clear();
    m_lastRowStop = last;
    QWidget::setTabOrder(last, m_save);
    QWidget::setTabOrder(m_save, m_reset);
}

QWidget* SidebarPage::buildList()
{
    m_list = new DropColumn(&m_dropLineY);
    m_list->setObjectName(QStringLiteral("sidebarList"));
    m_column = new QVBoxLayout(m_list);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(space::md);
    return m_list;
}

// Every edit starts from this, so the first one builds on the stored layout and later ones on the
// unsaved copy. While that copy exists, a change of the stored value does not show.
SidebarLayout SidebarPage::layout() const
{
    return m_pending ? *m_pending : m_container.read(sidebarLayoutProvider).get();
}

SidebarLayoutRow* SidebarPage::makeRow(const QString& id, bool topLevel)
{
    const SidebarNavItem* item = sidebarNavById(id);
    // Held here: a label found in a copy that ends with the statement would be read after it.
    const SidebarLayout current = layout();
    const QString* own = current.labels.find(id);
    auto* row = new SidebarLayoutRow(id, item ? IconId(item->icon) : IconId(), item ? item->label : id,
                                     item ? item->description : QString(), own ? *own : QString(), topLevel);
    connect(row, &SidebarLayoutRow::labelChanged, this,
            [this, id](const QString& text) { edit(SidebarEdits::setLabel(layout(), id, text)); });
    connect(row, &SidebarLayoutRow::visibleChanged, this,
            [this, id](bool visible) { edit(SidebarEdits::setVisible(layout(), id, visible)); });
    if (topLevel) {
        row->grip()->installEventFilter(this);
        auto step = [this, id](int by) {
            // The index is looked up at the click, since rows move about. If the id has left the
            // order it is -1, and moveTop gives the layout back unchanged.
            edit(SidebarEdits::moveTop(layout(), int(layout().order.indexOf(id)), by));
        };
        connect(row, &SidebarLayoutRow::moveUp, this, [step] { step(-1); });
        connect(row, &SidebarLayoutRow::moveDown, this, [step] { step(1); });
    } else {
        const QString group = item && item->parentId ? *item->parentId : QString();
        auto step = [this, id, group](int by) {
            edit(SidebarEdits::moveChild(layout(), group, int(layout().childrenOf(group).indexOf(id)), by));
        };
        connect(row, &SidebarLayoutRow::moveUp, this, [step] { step(-1); });
        connect(row, &SidebarLayoutRow::moveDown, this, [step] { step(1); });
    }
    // Top-level rows and children share this map, which is how save() reaches the name fields of
    // both.
    m_rows.insert(id, row);
    return row;
}

// Finds the entry's box or makes it on first use: its row, and under that an indented block for
// its children, so a group moves as one. A new box goes to the end of the column, and render()
// moves it into place.
SidebarPage::Item& SidebarPage::itemFor(const QString& id)
{
    auto found = m_items.find(id);
    if (found != m_items.end())
        return *found;
    Item item;
    item.box = new QWidget;
    auto* box = new QVBoxLayout(item.box);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(space::md);
    box->addWidget(makeRow(id, true));
    item.children = new QWidget;
    auto* indent = new QHBoxLayout(item.children);
    indent->setContentsMargins(space::xl, 0, 0, 0);
    indent->setSpacing(space::lg);
    indent->addWidget(new Hairline(Qt::Vertical));
    item.childColumn = new QVBoxLayout;
    item.childColumn->setSpacing(space::md);
    indent->addLayout(item.childColumn, 1);
    box->addWidget(item.children);
    m_column->addWidget(item.box);
    m_newBoxes.append(item.box);
    return *m_items.insert(id, item);
}

void SidebarPage::placeChildren(const QString& group, const SidebarLayout& shown)
{
    // itemFor() must have run for this group before, or the lookup would add an item without its
    // widgets.
    Item& item = m_items[group];
    const QStringList children = shown.childrenOf(group);
    item.children->setVisible(!children.isEmpty());
    for (int j = 0; j < children.size(); ++j) {
        SidebarLayoutRow* row = m_rows.value(children[j]);
        if (!row)
            row = makeRow(children[j], false);
        // Moved within the column, never made again: the name field keeps its text and focus.
        if (item.childColumn->indexOf(row) != j) {
            item.childColumn->removeWidget(row);
            item.childColumn->insertWidget(j, row);
        }
        row->setEntryVisible(!shown.isHidden(children[j]));
        row->setCanHide(true);
        row->setCanMove(j > 0, j < children.size() - 1);
    }
}

void SidebarPage::render()
{
    const SidebarLayout shown = layout();
    const int made = int(qMin<qsizetype>(shown.order.size(), m_rowsToMake));
    for (int i = 0; i < made; ++i) {
        const QString& id = shown.order[i];
        Item& item = itemFor(id);
        // Going from the top down, the places before i are already right. From A, B, C to C, A, B
        // only C is moved: A and B then stand at 1 and 2.
        if (m_column->indexOf(item.box) != i) {
            m_column->removeWidget(item.box);
            m_column->insertWidget(i, item.box);
        }
        item.box->setVisible(true);
        const SidebarNavItem* entry = sidebarNavById(id);
        const bool always = entry && entry->alwaysVisible;
        SidebarLayoutRow* row = m_rows.value(id);
        row->setEntryVisible(always || !shown.isHidden(id));
        row->setCanHide(!always);
        // Measured against the full order, not the rows made so far: the last row made may move
        // down past an entry still to come.
        row->setCanMove(i > 0, i < shown.order.size() - 1);
        placeChildren(id, shown);
    }
    // This is the first part of the full order, so an index in it also holds in layout().order,
    // which the drag relies on.
    m_shownOrder = shown.order.mid(0, made);
    // Entries not in the layout, and those not yet come while the rest are made, stand hidden.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (!m_shownOrder.contains(it.key()))
            it->box->setVisible(false);
    m_whole = made == shown.order.size();
    if (!m_newBoxes.isEmpty())
        chainRows();
}

void SidebarPage::edit(const SidebarLayout& next)
{
    m_pending = next;
    render();
}

void SidebarPage::selectAll(bool show)
{
    edit(SidebarEdits::selectAll(layout(), show));
}

void SidebarPage::save()
{
    // What the fields read now is what is saved, whatever was or was not noted as typed.
    SidebarLayout chosen = layout();
    // Rows not made yet have no field to read, so their labels stay as the layout has them; a
    // blank field removes its label.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        chosen = SidebarEdits::setLabel(chosen, it.key(), (*it)->nameField()->text());
    // On failure m_pending stays, and with it the edits on screen.
    if (!runGuarded(this, [this, &chosen] { m_container.read(sidebarLayoutProvider).setLayout(chosen); }))
        return;
    m_pending.reset();
    render();
    toast(this, QStringLiteral("Sidebar saved."));
}

void SidebarPage::reset()
{
    QPointer<SidebarPage> page(this);
    showAppConfirm(
        this, QStringLiteral("Reset sidebar tabs to the default order, names, and visibility?"),
        [page](bool ok) {
            if (!ok || !page)
                return;
            if (!runGuarded(page, [&page] { page->m_container.read(sidebarLayoutProvider).reset(); }))
                return;
            // render() does not write the name fields of existing rows, so they are emptied here.
            // Each change can come back through labelChanged and edit() as a new unsaved layout,
            // which is why m_pending is dropped only after the loop.
            for (SidebarLayoutRow* row : std::as_const(page->m_rows))
                row->nameField()->setText(QString());
            page->m_pending.reset();
            page->render();
            toast(page, QStringLiteral("Sidebar reset to default."));
        });
}

// Gives the drop index for a height in the list's coordinates, from 0 to the number of rows, the
// dragged one counted. Only the entry's own row is measured, without its children: with rows 60
// high at 0 and 70, the middles are 29 and 99, so 50 gives 1 and 120 gives 2.
int SidebarPage::dropIndexAt(int y) const
{
    for (int i = 0; i < m_shownOrder.size(); ++i) {
        const QWidget* row = m_rows.value(m_shownOrder[i]);
        const QRect box(row->mapTo(m_list, QPoint(0, 0)), row->size());
        if (y < box.center().y())
            return i;
    }
    return int(m_shownOrder.size());
}

void SidebarPage::endDrag()
{
    if (m_dragFrom >= 0 && m_dragFrom < m_shownOrder.size()) {
        SidebarLayoutRow* row = m_rows.value(m_shownOrder[m_dragFrom]);
        row->setDragged(false);
        row->grip()->setCursor(Qt::OpenHandCursor);
    }
    m_dragFrom = -1;
    m_dropLineY = -1;
    m_list->update();
}

bool SidebarPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* grip = qobject_cast<QWidget*>(watched);
    auto* row = grip ? qobject_cast<SidebarLayoutRow*>(grip->parentWidget()) : nullptr;
    if (!row || row->grip() != grip)
        return QWidget::eventFilter(watched, event);
    // Only the grip's mouse events are taken; anything else goes on as it came.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse == nullptr)
        return QWidget::eventFilter(watched, event);
    const auto dropAt = [this, grip, mouse] {
        // Mapped into the list because the grip keeps getting the moves while the button is held,
        // even with the pointer outside it.
        const int index = dropIndexAt(grip->mapTo(m_list, mouse->position().toPoint()).y());
        return index;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragFrom = int(m_shownOrder.indexOf(row->id()));
        row->setDragged(true);
        grip->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove: {
        if (m_dragFrom < 0)
            break;
        const int index = dropAt();
        // The line sits in the gap before the row at the index, or under the last one.
        const QWidget* box = m_items.value(m_shownOrder.value(qMin(index, int(m_shownOrder.size()) - 1))).box;
        // The box includes the children, so the line falls below a whole group. Half the column's
        // spacing puts it in the middle of the gap between two boxes.
        m_dropLineY = index < m_shownOrder.size() ? box->geometry().top() - space::md / 2
                                                  : box->geometry().bottom() + space::md / 2;
        m_list->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_dragFrom < 0)
            break;
        const int from = m_dragFrom;
        const int to = dropAt();
        // Called before edit(), since it finds the dragged row through m_shownOrder, which edit()
        // rebuilds; from is a copy because this resets m_dragFrom.
        endDrag();
        // Both indexes count positions with the dragged row in place, as reorderTop expects. Row 0
        // dropped between rows 2 and 3 gives 3, which reorderTop lowers to 2.
        edit(SidebarEdits::reorderTop(layout(), from, to));
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_sidebar_page.cpp"

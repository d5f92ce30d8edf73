/*
 * Builds a page that shows catalog entries as a table under a title, with a toolbar above and a
 * paging footer below, and swaps the table for an empty state when there is nothing to list. The
 * controls change m_state and then call refresh, which writes titles, heads, rows and footer again
 * from m_state and m_inputs. New inputs and new favourites take the same path. Building has an
 * order: the toolbar, the stack of faces and the footer come before the rows, which join them.
 * Opening an entry named by the inputs waits for a later event loop turn and for the page to be
 * active and visible.
 */
#include "features/reference/catalog_table_page.h"

#include "features/reference/catalog_entry_dialog.h"
#include "features/reference/catalog_entry_paths.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "ui/list_row_view.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"
#include "widgets/app_popup_menu.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"
#include "widgets/sideways_scroll_area.h"
#include "widgets/sort_head.h"
#include "widgets/tab_chain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The name column is not among the state's shown columns, so refreshHeads puts this key first by
// hand.
const QString kNameKey = QStringLiteral("name");

// A row that draws the hairline under itself.
class RuledRow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The line takes the bottom pixel of the widget, so whoever sizes a RuledRow adds one pixel
    // for it: the toolbar in its bottom margin, the head row in its fixed height. The colour is
    // looked up at each paint.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), tokensFor(this).border);
    }
};

// The holder comes back without a parent, so the caller must place it in a widget that will own
// it. The two equal stretches keep the child in the middle at its own width.
QWidget* centred(QWidget* child)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(child);
    row->addStretch(1);
    return holder;
}

// Only exactly one takes the singular: 0 gives "0 entries", 1 gives "1 entry" and 2 gives "2
// entries".
QString countText(std::size_t count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" entry") : QStringLiteral(" entries"));
}

} // namespace

// The model tells rows apart by uuid and answers the display role with the entry's name; other
// roles get an empty variant. The toolbar is built before the table because buildRows starts its
// Tab chain at the Columns button.
CatalogTablePage::CatalogTablePage(QWidget* parent, Making making)
    : QWidget(parent), m_model({.key = [](const CatalogTableRow& row) { return row.entry.uuid; },
                                .same = {},
                                .data = [](const CatalogTableRow& row, int role) -> QVariant {
                                    return role == Qt::DisplayRole ? QVariant(row.entry.name) : QVariant();
                                }})
{
    setObjectName(QStringLiteral("catalogTablePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xxl);
    column->addWidget(buildHeader());

    // The card and its frame are made in the page, each part made apart joining them once:
    // a part moved in is styled again with every widget it holds, once per move.
    auto* card = new AppCard(nullptr, QMargins(), this);
    card->setObjectName(QStringLiteral("catalogTableCard"));
    column->addWidget(card);
    column->addStretch(1);
    auto* cardBody = new QWidget(card);
    card->setChild(cardBody);
    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    cardColumn->addWidget(buildToolbar());
    auto* faces = new QWidget(cardBody);
    cardColumn->addWidget(faces);
    // Set before buildTable runs, since buildTable takes the parent of its widget from this
    // layout.
    m_faces = new QStackedLayout(faces);
    m_faces->addWidget(buildTable());
    if (making == Making::whole)
        makeNextPart();
    // The first inputs fill it: the page shows only once it has them.
}

// Whether a part is missing is read from m_list, which buildRows sets, so a second call does
// nothing and returns false. refresh calls this too, so a page filled early completes itself and a
// later call finds no work.
bool CatalogTablePage::makeNextPart()
{
    if (whole())
        return false;
    buildRows();
    return true;
}

QWidget* CatalogTablePage::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::xl);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::sm);
    m_title = new TextLabel;
    m_title->setObjectName(QStringLiteral("catalogTableTitle"));
    applyRole(m_title, TypeRole::Display);
    m_title->setColorToken(&AppTokens::foreground);
    m_count = mutedText(QString(), TypeRole::Body, QStringLiteral("catalogTableCount"));
    texts->addWidget(m_title);
    texts->addWidget(m_count);
    row->addLayout(texts, 1);
    m_add = appButton(QString(), {.variant = ButtonVariant::Filled,
                                  .icon = IconId("plus"),
                                  .name = QStringLiteral("catalogTableAdd")});
    // The callback is read at the click and not at connection time, so setOnAdd may come after the
    // page is built. Without a callback the click does nothing.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_onAdd)
            m_onAdd();
    });
    row->addWidget(m_add, 0, Qt::AlignTop);
    return header;
}

QWidget* CatalogTablePage::buildToolbar()
{
    auto* tools = new RuledRow;
    auto* row = new QHBoxLayout(tools);
    // The one extra pixel at the bottom leaves room for the row's own hairline.
    row->setContentsMargins(space::lg, space::lg, space::lg, space::lg + 1);
    row->setSpacing(space::md);
    AppTextFieldOptions options;
    options.hint = catalogFilterHint(QString());
    m_filter = new AppTextField(options);
    m_filter->setObjectName(QStringLiteral("catalogTableFilter"));
    connect(m_filter, &AppTextField::textChanged, this, [this](const QString& text) {
        // While the page itself writes the field this handler stays out. setInputs and clearFilter
        // update the state on their own and refresh once at the end, so a refresh from here would
        // run on half-changed state.
        if (m_syncingFilter)
            return;
        m_state.setFilter(text);
        refresh();
    });
    row->addWidget(m_filter, 1);
    m_favorites = appButton(QStringLiteral("Favorites"),
                            {.size = ButtonSize::Small, .name = QStringLiteral("catalogTableFavorites")});
    // Whether the switch is on lives in m_state alone. The button shows it through its variant and
    // icon, so it needs no checked state that could drift from the table.
    m_favorites->setCheckable(false);
    connect(m_favorites, &QPushButton::clicked, this, [this] { setFavoritesOnly(!m_state.favoritesOnly()); });
    // The star is painted in a fixed colour when the icon is made, so a theme change has to paint
    // it again. With no controller the button is still painted by refresh.
    if (ThemeController* theme = ThemeController::instance())
        connect(theme, &ThemeController::themeChanged, m_favorites, [this] { paintFavoritesButton(); });
    row->addWidget(m_favorites);
    m_columns = appButton(QStringLiteral("Columns"), {.size = ButtonSize::Small,
                                                      .icon = IconId(IconName::chevronDown),
                                                      .iconSize = 14,
                                                      .name = QStringLiteral("catalogTableColumns")});
    // The chevron follows the label, as on a drop-down.
    m_columns->setLayoutDirection(Qt::RightToLeft);
    m_columns->setToolTip(QStringLiteral("Columns"));
    connect(m_columns, &QPushButton::clicked, this, [this] { openColumnMenu(); });
    row->addWidget(m_columns);
    return tools;
}

// The table's frame: the sideways scroll over the heads and rows, and the footer. The heads
// and rows come in buildRows, inside the frame already in place: a part made apart and moved
// in is styled again.
QWidget* CatalogTablePage::buildTable()
{
    m_table = new QWidget(m_faces->parentWidget());
    m_table->setObjectName(QStringLiteral("catalogTable"));
    auto* tableColumn = new QVBoxLayout(m_table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    // The heads and rows scroll sideways together when their columns need more than the
    // card's width; the toolbar above and the footer below stay put.
    m_columnsBox = new QWidget;
    m_columnsBox->setObjectName(QStringLiteral("catalogTableColumnsBox"));
    auto* column = new QVBoxLayout(m_columnsBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_sideways = new SidewaysScrollArea(m_columnsBox, m_table);
    m_sideways->setObjectName(QStringLiteral("catalogTableScroll"));
    tableColumn->addWidget(m_sideways);
    tableColumn->addWidget(buildFooter());
    return m_table;
}

// Runs once, through makeNextPart. It needs the box and the vertical layout that buildTable gave
// it, which is what the cast relies on, and the toolbar's Columns button for the Tab order.
void CatalogTablePage::buildRows()
{
    auto* column = static_cast<QVBoxLayout*>(m_columnsBox->layout());
    m_headRow = new RuledRow(m_columnsBox);
    m_headRow->setObjectName(QStringLiteral("catalogTableHead"));
    // Text height plus padding above and below, plus one pixel for the hairline, which placeHeads
    // takes off again when it sizes the heads.
    m_headRow->setFixedHeight(QFontMetrics(roleFont(TypeRole::Label)).height() + 2 * space::mdLg + 1);
    // The row is a plain widget with no resize signal, so the page watches its events to move the
    // heads along.
    m_headRow->installEventFilter(this);
    column->addWidget(m_headRow);
    // Painted rows: a page of a hundred entries makes no widget per cell. The list is as
    // tall as its rows, so the page scrolls as one.
    m_list = new ListRowView(m_columnsBox);
    m_list->setObjectName(QStringLiteral("catalogTableList"));
    m_delegate = new CatalogTableDelegate(m_model);
    m_list->setRowDelegate(m_delegate);
    m_list->setModel(&m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setProperty("inCard", true);
    column->addWidget(m_list);
    // The delegate reports a uuid, and the entry is looked up at the click. If the rows no longer
    // hold it, nothing opens.
    connect(m_delegate, &CatalogTableDelegate::nameClicked, this, [this](const QString& uuid) {
        if (const CatalogEntry* entry = rowOf(uuid))
            showEntry(*entry);
    });
    connect(m_delegate, &CatalogTableDelegate::starClicked, this, &CatalogTablePage::toggleFavorite);
    connect(m_delegate, &CatalogTableDelegate::menuClicked, this, &CatalogTablePage::openMenuOf);
    // Made after the footer, the rows still come before it for Tab, right after the toolbar
    // (the heads go between them as they are made).
    chainTabStops(m_columns, m_list);
}

QWidget* CatalogTablePage::buildFooter()
{
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("catalogTableFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    row->setSpacing(space::md);
    m_footer = mutedText(QString(), TypeRole::Body, QStringLiteral("catalogTableRange"));
    // Centred on the controls' line, as tall as its text: stretched to the row, its text
    // would sit at the top, above the buttons' labels.
    row->addWidget(m_footer, 1, Qt::AlignVCenter);
    QList<AppSelectOption> sizes;
    // Each size serves as both the option's value and its text. The value comes back through
    // changed as a QVariant, and toInt turns it into the number setPageSize takes.
    for (int size : CatalogTableState::pageSizes())
        sizes.append({size, QString::number(size)});
    AppSelect::Options options;
    options.value = CatalogTableState::kDefaultPageSize;
    options.width = 88;
    m_pageSize = new AppSelect(sizes, options);
    m_pageSize->setObjectName(QStringLiteral("catalogTablePageSize"));
    m_pageSize->setToolTip(QStringLiteral("Rows per page"));
    connect(m_pageSize, &AppSelect::changed, this,
            [this](const QVariant& value) { setPageSize(value.toInt()); });
    row->addWidget(m_pageSize);
    m_previous = appButton(QStringLiteral("Previous"),
                           {.size = ButtonSize::Small, .name = QStringLiteral("catalogTablePrevious")});
    // No bounds are checked here: refresh disables Previous and Next from canGoBack and canGoOn
    // after each change, so a click arrives only when there is a page to go to.
    connect(m_previous, &QPushButton::clicked, this, [this] {
        m_state.previousPage();
        refresh();
    });
    m_next = appButton(QStringLiteral("Next"),
                       {.size = ButtonSize::Small, .name = QStringLiteral("catalogTableNext")});
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_state.nextPage();
        refresh();
    });
    row->addWidget(m_previous);
    row->addWidget(m_next);
    // The hairline over the footer.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rule = new RuledRow;
    rule->setFixedHeight(1);
    column->addWidget(rule);
    column->addWidget(footer);
    return holder;
}

// The empty states are made the first time either shows: most tables never show one.
void CatalogTablePage::makeEmptyStates()
{
    // m_noRows doubles as the mark that both states exist, so the two must always be made
    // together. Callers may ask as often as they like.
    if (m_noRows != nullptr)
        return;
    QWidget* faces = m_faces->parentWidget();
    m_createFirst = appButton(QStringLiteral("Create the first one"),
                              {.size = ButtonSize::Small, .name = QStringLiteral("catalogTableCreateFirst")});
    connect(m_createFirst, &QPushButton::clicked, this, [this] {
        if (m_onAdd)
            m_onAdd();
    });
    m_noRows = new AdminEmpty(IconId(), QString(), QString(), centred(m_createFirst), faces);
    m_noRows->setObjectName(QStringLiteral("catalogTableNoRows"));
    auto* clear = appButton(QStringLiteral("Clear filter"),
                            {.size = ButtonSize::Small, .name = QStringLiteral("catalogTableClearFilter")});
    connect(clear, &QPushButton::clicked, this, &CatalogTablePage::clearFilter);
    m_noMatch = new AdminEmpty(IconId(), QString(), QString(), centred(clear), faces);
    m_noMatch->setObjectName(QStringLiteral("catalogTableNoMatch"));
    // The table is already in the stack, and adding to a stack that is not empty leaves its
    // current widget alone. refresh decides which face shows.
    m_faces->addWidget(m_noRows);
    m_faces->addWidget(m_noMatch);
    // Tab reaches them after the table's controls, which they stand in for.
    QWidget* last = chainTabStops(m_next, m_noRows);
    chainTabStops(last, m_noMatch);
}

AdminEmpty* CatalogTablePage::noRowsFace()
{
    makeEmptyStates();
    return m_noRows;
}

AdminEmpty* CatalogTablePage::noMatchFace()
{
    makeEmptyStates();
    return m_noMatch;
}

// The comparisons with the old inputs come first, since m_inputs is replaced further down. The
// kind is set before the initial filter, so that a new kind arriving with a new filter ends up
// with that filter and not with a cleared field.
void CatalogTablePage::setInputs(const CatalogTableInputs& inputs, const QSet<QString>& favorites)
{
    // An empty title stands for a page that has had no inputs yet.
    const bool firstTime = m_inputs.title.isEmpty();
    const bool uuidChanged = inputs.uuid != m_inputs.uuid;
    const bool countChanged = inputs.rows.size() != m_inputs.rows.size();
    const QString oldKind = m_state.kind();
    m_state.setKind(inputs.kind);
    // Only the field is emptied here. Clearing the filter held in the state is left to setKind.
    if (m_state.kind() != oldKind) {
        m_syncingFilter = true;
        m_filter->setText(QString());
        m_syncingFilter = false;
    }
    // A filter from the inputs is applied when it differs from the last one applied, so repeated
    // inputs do not overwrite typing. With "fire" applied and "ice" typed over it, further inputs
    // of the same kind carrying "fire" leave "ice" in place.
    if (inputs.initialFilter && inputs.initialFilter != m_lastInitialFilter) {
        m_syncingFilter = true;
        m_filter->setText(*inputs.initialFilter);
        m_syncingFilter = false;
        m_state.setFilter(*inputs.initialFilter);
    }
    // Inputs without a filter keep the remembered one: "fire", then none, then "fire" again
    // applies it just the first time.
    if (inputs.initialFilter)
        m_lastInitialFilter = inputs.initialFilter;
    m_inputs = inputs;
    m_state.setRows(inputs.rows);
    m_state.setFavorites(favorites);
    refresh();
    // A change in the number of rows counts because the uuid can arrive before its entry. With a
    // uuid and 0 rows nothing is found; when 300 rows follow under the same uuid, the opening is
    // tried again.
    if (firstTime || uuidChanged || countChanged)
        scheduleOpen();
}

void CatalogTablePage::setFavorites(const QSet<QString>& favorites)
{
    // An equal set ends here and spares the rebuild of the page's rows.
    if (favorites == m_state.favorites())
        return;
    m_state.setFavorites(favorites);
    refresh();
}

void CatalogTablePage::setActive(bool active)
{
    // This records the flag and opens nothing by itself. The flag is read when the deferred
    // opening runs, so setting it right after setInputs in the same turn is early enough.
    m_active = active;
}

// Brings the widgets in line with m_state and m_inputs and changes neither, so it may run after
// any change. Call it once the state is complete, not between two steps of one change.
void CatalogTablePage::refresh()
{
    // Filled before its rows were made (inputs handed to a page still in parts), it makes them now.
    makeNextPart();
    m_title->setText(m_inputs.title);
    m_count->setText(countText(m_inputs.rows.size()) + m_inputs.subtitleNote);
    m_add->setVisible(m_inputs.canAdd);
    m_add->setText(m_inputs.addLabel);
    m_filter->lineEdit()->setPlaceholderText(m_inputs.filterHint.isEmpty() ? catalogFilterHint(m_state.kind())
                                                                           : m_inputs.filterHint);
    paintFavoritesButton();

    const auto& filtered = m_state.filtered();
    // The source without rows is tested first, because it also leaves the filtered list empty and
    // would otherwise get the message about a filter. The create button shows only where adding is
    // allowed.
    if (m_inputs.rows.empty()) {
        makeEmptyStates();
        m_noRows->messageLabel()->setText(m_inputs.emptyText);
        m_createFirst->setVisible(m_inputs.canAdd);
        m_faces->setCurrentWidget(m_noRows);
    } else if (filtered.empty()) {
        makeEmptyStates();
        const QString text = m_state.trimmedFilter();
        // The favourites message needs the switch on and no filter text. With the switch on and
        // "fire" typed, the message names the text instead, as it does with the switch off.
        m_noMatch->messageLabel()->setText(
            m_state.favoritesOnly() && text.isEmpty()
                ? QStringLiteral("No favorites yet. Star an entry to save it here.")
                : QStringLiteral("No entries match \u201c") + text + QStringLiteral("\u201d."));
        m_faces->setCurrentWidget(m_noMatch);
    } else {
        m_faces->setCurrentWidget(m_table);
    }

    // Heads and rows are brought up to date under an empty face too, so the table does not come
    // back with old content.
    refreshHeads();
    const std::vector<CatalogColumn> shown = m_state.shownColumns();
    std::vector<CatalogTableRow> rows;
    const auto page = m_state.pageRows();
    rows.reserve(page.size());
    for (const CatalogEntry* entry : page) {
        CatalogTableRow row{*entry, m_state.isFavorite(entry->uuid), {}};
        // Cells follow the order of the shown columns, the same order the heads are placed in and
        // the delegate is told about. The name is not a cell; it comes from the entry.
        for (const CatalogColumn& column : shown)
            row.cells.append(m_state.cellText(*entry, column.key));
        rows.push_back(std::move(row));
    }
    m_model.apply(rows);
    m_footer->setText(m_state.footerText());
    m_pageSize->setValue(m_state.pageSize());
    m_previous->setEnabled(m_state.canGoBack());
    m_next->setEnabled(m_state.canGoOn());
}

// Heads are kept in a hash by column key and reused. While the column order stays the same, only
// the sort marks and positions are renewed. When it changes, heads that left or whose label
// differs are dropped, and missing ones are made.
void CatalogTablePage::refreshHeads()
{
    const std::vector<CatalogColumn> shown = m_state.shownColumns();
    QStringList order{kNameKey};
    QHash<QString, QString> labels{{kNameKey, QStringLiteral("Name")}};
    for (const CatalogColumn& column : shown) {
        order.append(column.key);
        labels.insert(column.key, column.label);
    }
    if (order != m_headOrder) {
        for (auto it = m_heads.begin(); it != m_heads.end();) {
            if (order.contains(it.key()) && it.value()->text() == labels.value(it.key())) {
                ++it;
                continue;
            }
            // A click on a head leads into this method, so a dropped head is deleted later and not
            // in the middle of a signal. erase returns the next position, which is why the loop
            // steps forward only for heads it keeps.
            it.value()->deleteLater();
            it = m_heads.erase(it);
        }
        for (const QString& key : order) {
            if (m_heads.contains(key))
                continue;
            auto* head = new SortHead(labels.value(key), key, m_headRow);
            head->setObjectName(QStringLiteral("catalogSort_") + key);
            connect(head, &SortHead::clicked, this, [this, key] { toggleSort(key); });
            // A child made after its parent is on screen stays hidden until it is shown
            // explicitly.
            head->show();
            m_heads.insert(key, head);
        }
        m_headOrder = order;
        // Heads made after the page joined its window would come last in Tab's order: they
        // follow the toolbar, in column order, before the rows.
        QWidget* last = m_columns;
        for (const QString& key : order)
            last = chainTabStops(last, m_heads.value(key));
        // placeHeads works out the same flag from the same columns. The two must agree, or the
        // heads would stand beside the cells painted below them.
        const bool lastIsDescription = !shown.empty() && shown.back().key == QLatin1String("description");
        QStringList shownLabels;
        for (const CatalogColumn& column : shown)
            shownLabels << column.label;
        m_delegate->setLayout(int(shown.size()), lastIsDescription, shownLabels);
        // Narrower than all of its columns, the row leaves data columns out; only a card too
        // narrow for the name alone scrolls sideways.
        const int inset = 2 * (ListRowDelegate::kInsetX + ListRowDelegate::kPaddingX);
        m_columnsBox->setMinimumWidth(CatalogTableGeometry::minimumContentWidth(0, false) + inset);
        // A new column layout changes how rows are painted even where their data is the same, so
        // the repaint is asked for here.
        m_list->viewport()->update();
    }
    for (SortHead* head : std::as_const(m_heads))
        head->setSort(head->key() == m_state.sortKey(), m_state.ascending());
    placeHeads();
}

// Places the heads from the geometry for the row's present width. With an inset of 20 on each
// side, a row 600 wide has 560 for content, and a column starting at 200 gets its head at x = 220.
// A row narrower than its insets counts as having no content width.
void CatalogTablePage::placeHeads()
{
    const int inset = ListRowDelegate::kInsetX + ListRowDelegate::kPaddingX;
    const int contentWidth = std::max(0, m_headRow->width() - 2 * inset);
    const std::vector<CatalogColumn> shown = m_state.shownColumns();
    const bool lastIsDescription = !shown.empty() && shown.back().key == QLatin1String("description");
    const CatalogTableGeometry g =
        CatalogTableGeometry::of(contentWidth, int(shown.size()), lastIsDescription);
    const int height = m_headRow->height() - 1;
    // Index 0 is the name and the data columns follow. The loop stops at the shorter list, and
    // before the first refresh there are no heads to place.
    for (int i = 0; i < m_headOrder.size() && i < g.starts.size(); ++i) {
        SortHead* head = m_heads.value(m_headOrder[i]);
        if (!head)
            continue;
        // A head is as wide as it needs but no wider than its column, so the empty space beside a
        // short label does not sort. A column the geometry gives no width loses its head as well.
        const int width = std::min(g.widths[i], head->sizeHint().width());
        head->setGeometry(inset + g.starts[i], 0, width, height);
        head->setVisible(g.widths[i] > 0);
    }
}

bool CatalogTablePage::eventFilter(QObject* watched, QEvent* event)
{
    // The heads stand over the columns the rows are painted in, which follow the row width.
    if (watched == m_headRow && event->type() == QEvent::Resize)
        placeHeads();
    // The resize is observed, not consumed: the row still gets the event.
    return QWidget::eventFilter(watched, event);
}

void CatalogTablePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Filled out of sight, the table opens the address's entry once it shows.
    if (m_active)
        scheduleOpen();
}

// Runs from refresh and again on a theme change, because the amber is read from the button when
// the icon is made. When on, the icon is painted to suit the filled variant instead.
void CatalogTablePage::paintFavoritesButton()
{
    const bool on = m_state.favoritesOnly();
    const ButtonVariant variant = on ? ButtonVariant::Filled : ButtonVariant::Outlined;
    setButtonVariant(m_favorites, variant);
    if (on) {
        paintButtonIcon(m_favorites, variant, IconId("star"), 14);
        return;
    }
    // Off, the star keeps the favourites' amber.
    const QColor tone = favoriteTone(m_favorites);
    m_favorites->setIcon(Icons::buttonIcon(IconId("star"), 14, tone, tone));
    m_favorites->setIconSize(Icons::buttonIconSize(14));
}

// As with the other moves below, the state changes first and refresh then shows it, so calling
// these from code has the same effect as using the controls.
void CatalogTablePage::toggleSort(const QString& key)
{
    m_state.toggleSort(key);
    refresh();
}

void CatalogTablePage::setFavoritesOnly(bool on)
{
    m_state.setFavoritesOnly(on);
    refresh();
}

void CatalogTablePage::setPageSize(int size)
{
    m_state.setPageSize(size);
    refresh();
}

void CatalogTablePage::clearFilter()
{
    m_syncingFilter = true;
    m_filter->setText(QString());
    m_syncingFilter = false;
    m_state.clearFilter();
    refresh();
}

AppPopupMenu* CatalogTablePage::openColumnMenu()
{
    QList<AppMenuEntry> entries;
    QStringList keys;
    for (const CatalogColumn& column : m_state.columns()) {
        entries.append(AppMenuEntry::select(column.label, !m_state.hidden().contains(column.key)));
        keys.append(column.key);
    }
    // The keys are captured as they were when the menu opened, so an index still means the column
    // the user saw, even if the columns change meanwhile. An index outside the list is ignored.
    return AppPopupMenu::open(m_columns, entries, {.minWidth = 180}, [this, keys](int index) {
        if (index < 0 || index >= keys.size())
            return;
        const QString key = keys[index];
        // The menu has closed; the table changes once this frame is drawn.
        QTimer::singleShot(0, this, [this, key] {
            m_state.toggleHidden(key);
            refresh();
        });
    });
}

// Rows are painted and have no widget to hang a menu on, so an invisible one is laid over the
// given rectangle in the viewport. One left from an earlier menu is removed first.
void CatalogTablePage::openMenuOf(const QString& uuid, const QRect& rect)
{
    if (m_menuAnchor)
        m_menuAnchor->deleteLater();
    auto* anchor = new QWidget(m_list->viewport());
    anchor->setGeometry(rect);
    // Without this the anchor would catch mouse events meant for the row below it.
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->show();
    m_menuAnchor = anchor;
    const QList<AppMenuEntry> entries{
        AppMenuEntry::plain(QStringLiteral("View"), IconId("eye")),
        AppMenuEntry::plain(QStringLiteral("Open page"), IconId("external-link"))};
    AppPopupMenu::open(
        anchor, entries, {.minWidth = 160},
        [this, uuid](int index) {
            // Looked up when an item is chosen, not when the menu opens: the rows may be replaced
            // in between, and a kept pointer would then dangle.
            const CatalogEntry* entry = rowOf(uuid);
            if (!entry)
                return;
            if (index == 0) {
                showEntry(*entry);
            } else if (index == 1) {
                goTo(this,
                     catalogEntryPath(entry->uuid,
                                      entry->isHomebrew ? QStringLiteral("homebrew") : QStringLiteral("srd"),
                                      m_state.kind()));
            }
        },
        [anchor = QPointer<QWidget>(anchor)] {
            if (anchor)
                anchor->deleteLater();
        });
}

// The table's kind wins. A table without one takes the kind from the entry itself.
QString CatalogTablePage::kindFor(const CatalogEntry& entry) const
{
    return m_state.kind().isEmpty() ? entry.kind : m_state.kind();
}

void CatalogTablePage::toggleFavorite(const QString& uuid)
{
    // The star is not changed here. The callback gets the present value, and the table follows
    // when the new set comes in through setFavorites.
    if (m_onToggleFavorite)
        m_onToggleFavorite(uuid, m_state.isFavorite(uuid));
}

void CatalogTablePage::showEntry(const CatalogEntry& entry)
{
    // The uuid is copied for the dialog's callback, which can run after the entry reference has
    // become invalid. The page is held by a guarded pointer for the same reason: once it is gone,
    // or without a callback, the toggle reports false.
    const QString uuid = entry.uuid;
    AppDialog* dialog = showCatalogEntryDialog(
        this, entry, m_state.isFavorite(uuid), kindFor(entry),
        [page = QPointer<CatalogTablePage>(this), uuid](bool favoredBefore) {
            return page && page->m_onToggleFavorite && page->m_onToggleFavorite(uuid, favoredBefore);
        });
    if (auto* body = dialog ? dialog->findChild<CatalogEntryDialog*>() : nullptr)
        body->setListKind(m_state.kind());
}

void CatalogTablePage::scheduleOpen()
{
    // Several requests in one turn queue several timers. They do no harm, as maybeOpenUuid skips a
    // uuid it has already opened. A page destroyed meanwhile gets no call.
    QTimer::singleShot(0, this, &CatalogTablePage::maybeOpenUuid);
}

void CatalogTablePage::maybeOpenUuid()
{
    const QString uuid = m_inputs.uuid.trimmed();
    // The uuid last opened is remembered, so refreshed inputs or showing the page again do not
    // bring back a dialog the user closed. Opening A, then B, then A again does open A the second
    // time.
    if (uuid.isEmpty() || uuid == m_openedUuid || !m_active || !isVisible())
        return;
    if (const CatalogEntry* entry = rowOf(uuid)) {
        // Noted before the dialog opens, so that a further attempt made while it is opening stops
        // at the check above. An entry not found leaves the mark alone and can be tried again once
        // more rows arrive.
        m_openedUuid = uuid;
        showEntry(*entry);
    }
}

// Searches the source's full rows, not just the page on show, so an entry hidden by the filter can
// still be opened. The pointer reaches into the state's rows: use it at once and do not keep it
// across setInputs. An unknown uuid gives null.
const CatalogEntry* CatalogTablePage::rowOf(const QString& uuid) const
{
    for (const CatalogEntry& entry : m_state.rows()) {
        if (entry.uuid == uuid)
            return &entry;
    }
    return nullptr;
}

QRect CatalogTablePage::rowRect(const QString& uuid) const
{
    // The model holds just the rows on show, unlike the page's own rowOf. An entry on page 2 while
    // page 1 is showing therefore gives an empty rectangle.
    const int row = m_model.rowOf(uuid);
    return row < 0 ? QRect() : m_list->visualRect(m_model.index(row));
}

} // namespace rurevuru

#include "moc_catalog_table_page.cpp"

#include "features/reference/reference_screen.h"

#include "data/store/catalog.h"
#include "features/reference/catalog_favorite_toggle.h"
#include "features/reference/catalog_hub.h"
#include "features/reference/catalog_list.h"
#include "features/reference/catalog_table_page.h"
#include "features/reference/favorites_hub.h"
#include "features/reference/homebrew_dialog.h"
#include "features/reference/hub_card.h"
#include "state/catalog_providers.h"
#include "state/catalog_type_counts.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/async_state_view.h"
#include "ui/write_failure.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/tab_chain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include <vector>

namespace rurevuru {

namespace {

const QString kEmptyNotes = QStringLiteral(R"({"notes":""})");

bool isReferenceList(const Location& location)
{
    const QStringList segments = location.segments();
    return segments.size() == 1 &&
           segments.first().compare(QLatin1String("reference"), Qt::CaseInsensitive) == 0;
}

} // namespace

ReferenceScreen::ReferenceScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("ReferenceScreen"));
    // Made, styled and laid out in one turn, the page takes more than a frame.
    openInSteps();
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("referenceScroll"));
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // Put in before it is filled: a scroll area given a full widget measures and styles it
    // at once, which the page's first layout does again anyway.
    auto* content = new QWidget;
    m_scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::xxl);
    m_headers = buildHeaders();
    column->addWidget(m_headers);
    m_view = new AsyncStateView(buildBodies());
    column->addWidget(m_view, 1);

    // Whatever the user scrolls to is there when reached.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_hub != nullptr && !m_hub->isHidden())
            m_hub->finish();
    });

    m_favorites.follow(this->container(), catalogFavoritesProvider, this, [this] { requestRender(); });
    this->container().watch(catalogTypeCountsProvider, this, [this] { requestRender(); });
    readAddress();
    renderNow();
}

QWidget* ReferenceScreen::buildHeaders()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    m_hubHeader =
        new PageHeader(QStringLiteral("Browse game catalogs \u2014 tools, spells, races, and more."));
    m_hubHeader->setObjectName(QStringLiteral("referenceHubHeader"));
    auto* allCatalogs =
        appButton(QStringLiteral("All catalogs"), {.name = QStringLiteral("favoritesAllCatalogs")});
    connect(allCatalogs, &QPushButton::clicked, this, [this] { go(QStringLiteral("/reference")); });
    m_favoritesHeader = new PageHeader(
        QStringLiteral("Catalog and homebrew entries you starred. Open a list and use Favorites to filter."),
        allCatalogs);
    m_favoritesHeader->setObjectName(QStringLiteral("referenceFavoritesHeader"));
    auto* add = appButton(
        QStringLiteral("Homebrew"),
        {.variant = ButtonVariant::Filled, .icon = IconId("plus"), .name = QStringLiteral("listHomebrew")});
    connect(add, &QPushButton::clicked, this, [this] { homebrew(); });
    m_listHeader =
        new PageHeader(QStringLiteral("Browse SRD catalogs and the homebrew you add on this device."), add);
    m_listHeader->setObjectName(QStringLiteral("referenceListHeader"));

    m_searchRow = new QWidget;
    auto* search = new QVBoxLayout(m_searchRow);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(space::sm);
    AppTextFieldOptions options;
    options.hint = QStringLiteral("Search catalogs");
    m_search = new AppTextField(options);
    m_search->setObjectName(QStringLiteral("referenceSearch"));
    if (QLineEdit* line = m_search->lineEdit()) {
        // The search glyph sits inside the field, before the text.
        m_searchIcon = new IconView(IconId("search"), Icons::kDefaultSize, &AppTokens::mutedForeground, line);
        m_searchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setTextMargins(Icons::kDefaultSize + space::sm, 0, 0, 0);
        line->installEventFilter(this);
    }
    connect(m_search, &AppTextField::textChanged, this, [this](const QString& text) {
        if (text == m_searchText)
            return;
        m_searchText = text;
        followCatalog();
    });
    auto* back = ghostLink(QStringLiteral("All catalogs"), QStringLiteral("listAllCatalogs"));
    connect(back, &QPushButton::clicked, this, [this] { go(QStringLiteral("/reference")); });
    search->addWidget(m_search);
    search->addWidget(back, 0, Qt::AlignLeft);

    for (QWidget* part : {static_cast<QWidget*>(m_hubHeader), static_cast<QWidget*>(m_favoritesHeader),
                          static_cast<QWidget*>(m_listHeader), m_searchRow})
        column->addWidget(part);
    return holder;
}

QWidget* ReferenceScreen::buildBodies()
{
    auto* bodies = new QWidget;
    m_bodies = new QStackedLayout(bodies);
    return bodies;
}

// Each mode's body is made the first time its mode shows: the catalog hub alone holds a
// hundred links, and a table or list the user may never open cost as much again. A body is
// made in its place in the page: made apart and put in, every widget of it would be styled
// again for the page it joins. The stack
// is as tall as its tallest body, the hub's frame: the other modes are made beside it so
// that they keep the page's height.
QWidget* ReferenceScreen::bodyFor(ReferenceMode mode)
{
    if (mode != ReferenceMode::Hub)
        bodyFor(ReferenceMode::Hub);
    switch (mode) {
    case ReferenceMode::Hub:
        if (m_hub == nullptr)
            m_hub = addBody(new CatalogHub([this] { homebrew(); }, m_bodies->parentWidget()));
        return m_hub;
    case ReferenceMode::FavoritesHub:
        if (m_favoritesHub == nullptr)
            m_favoritesHub = addBody(new FavoritesHub(m_bodies->parentWidget()));
        return m_favoritesHub;
    case ReferenceMode::Table:
        if (m_table == nullptr)
            makeTable(false);
        // Its rows still to come when the table is wanted at once, they come now.
        m_table->makeNextPart();
        if (m_tableStep != TableStep::InStack) {
            m_tableStep = TableStep::InStack;
            addBody(m_table);
        }
        return m_table;
    case ReferenceMode::List:
        if (m_list == nullptr) {
            m_list = addBody(
                new CatalogList([this](const QString& uuid, bool favored) { toggleFavorite(uuid, favored); },
                                m_bodies->parentWidget()));
        }
        return m_list;
    }
    return nullptr;
}

CatalogTablePage* ReferenceScreen::makeTable(bool rowsApart)
{
    // Made in its place, hidden until the stack shows it.
    m_table = new CatalogTablePage(m_bodies->parentWidget(), rowsApart ? CatalogTablePage::Making::inParts
                                                                       : CatalogTablePage::Making::whole);
    m_table->setOnToggleFavorite([this](const QString& uuid, bool favored) { return toggleFavorite(uuid, favored); });
    m_table->setOnAdd([this] { homebrew(m_address.kind.value_or(QString())); });
    m_tableStep = TableStep::Made;
    return m_table;
}

// Whether the table is still coming, started now if the page shows and the table is not made.
bool ReferenceScreen::tableComesInSteps()
{
    if (m_tableStep == TableStep::InStack)
        return false;
    if (m_tableStep == TableStep::NotMade) {
        // A page not shown yet is made out of sight anyway: its table comes with it.
        if (!isVisible())
            return false;
        m_tableStep = TableStep::Asked;
        QTimer::singleShot(0, this, &ReferenceScreen::makeTableAside);
    }
    return true;
}

void ReferenceScreen::makeTableAside()
{
    if (m_tableStep != TableStep::Asked)
        return;
    // Asked for and left again before it came.
    if (m_address.mode() != ReferenceMode::Table) {
        m_tableStep = TableStep::NotMade;
        return;
    }
    // Its rows come in the next turn: made with the rest, the table took more than a frame.
    makeTable(true);
    QTimer::singleShot(0, this, &ReferenceScreen::styleTable);
}

void ReferenceScreen::styleTable()
{
    if (m_tableStep != TableStep::Made)
        return;
    if (m_table->makeNextPart()) {
        QTimer::singleShot(0, this, &ReferenceScreen::styleTable);
        return;
    }
    // Filled before it is styled: the texts set now are measured once, styled.
    renderNow();
    m_table->ensurePolished();
    m_tableStep = TableStep::Styled;
    QTimer::singleShot(0, this, &ReferenceScreen::showTable);
}

void ReferenceScreen::showTable()
{
    if (m_tableStep != TableStep::Styled)
        return;
    const bool top = std::exchange(m_topWhenTableShows, false);
    bodyFor(ReferenceMode::Table);
    // Another mode asked for since: the table waits in the stack for its turn.
    if (m_address.mode() != ReferenceMode::Table)
        return;
    showMode();
    if (top)
        m_scroll->verticalScrollBar()->setValue(0);
}

template <typename Body> Body* ReferenceScreen::addBody(Body* body)
{
    m_bodies->addWidget(body);
    // A body made after the headers joins the end of the window's focus chain: Tab goes on
    // to it from the headers' last control.
    const std::vector<QWidget*> headers = tabStopsWithin(m_headers);
    QWidget* last = headers.empty() ? nullptr : headers.back();
    for (QWidget* next : tabStopsWithin(body)) {
        if (last == nullptr || last->window() != next->window())
            break;
        QWidget::setTabOrder(last, next);
        last = next;
    }
    return body;
}

namespace {

bool sameList(const ReferenceAddress& a, const ReferenceAddress& b)
{
    return a.mode() == b.mode() && a.filter == b.filter && a.queryKind() == b.queryKind() &&
           a.group == b.group && a.category == b.category;
}

} // namespace

void ReferenceScreen::routeChanged()
{
    // Beneath an entry page this screen is handed the entry's address: it keeps its view.
    if (!isReferenceList(location()))
        return;
    const ReferenceAddress before = m_address;
    readAddress();
    // Another list starts at its top; the same list coming back keeps where it was read. A
    // table still coming goes to the top as it shows: what shows meanwhile stays where it is.
    if (!sameList(before, m_address)) {
        if (m_address.mode() == ReferenceMode::Table && m_tableStep != TableStep::InStack)
            m_topWhenTableShows = true;
        else
            m_scroll->verticalScrollBar()->setValue(0);
    }
    renderNow();
}

void ReferenceScreen::readAddress()
{
    // Made beneath an entry page, the screen starts at the hub until it has an address of its own.
    m_address = isReferenceList(location()) ? ReferenceAddress::of(location()) : ReferenceAddress{};
    m_inputsChanged = true;
    if (m_address.mode() == ReferenceMode::List && m_search->text() != m_searchText) {
        // The field shows the search the list is filtered by.
        m_search->setText(m_searchText);
    }
    showMode();
    followCatalog();
}

void ReferenceScreen::followCatalog()
{
    const CatalogQuery query = m_address.catalogQuery(m_searchText);
    if (m_following && query == m_query)
        return;
    m_query = query;
    m_following = true;
    m_catalog.follow(container(), catalogProvider(m_query), this, [this] {
        m_inputsChanged = true;
        requestRender();
    });
    m_inputsChanged = true;
    requestRender();
}

void ReferenceScreen::showMode()
{
    const ReferenceMode mode = m_address.mode();
    if (m_table != nullptr)
        m_table->setActive(mode == ReferenceMode::Table);
    if (mode == ReferenceMode::Table && tableComesInSteps())
        return;
    m_hubHeader->setVisible(mode == ReferenceMode::Hub);
    m_favoritesHeader->setVisible(mode == ReferenceMode::FavoritesHub);
    m_listHeader->setVisible(mode == ReferenceMode::List);
    m_searchRow->setVisible(mode == ReferenceMode::List);
    m_bodies->setCurrentWidget(bodyFor(mode));
}

QSet<QString> ReferenceScreen::favorites() const
{
    QSet<QString> uuids;
    if (!m_favorites || !m_favorites->state().hasData())
        return uuids;
    for (const CatalogFavorite& favorite : m_favorites->state().data())
        uuids.insert(favorite.catalogUuid);
    return uuids;
}

void ReferenceScreen::render()
{
    // What shows stays until the table asked for is made.
    if (!m_catalog || (m_address.mode() == ReferenceMode::Table && (m_table == nullptr || !m_table->whole())))
        return;
    m_view->show(m_catalog->state(), [this](const std::vector<CatalogEntry>& entries) {
        renderBody(entries);
        m_inputsChanged = false;
    });
}

void ReferenceScreen::renderBody(const std::vector<CatalogEntry>& entries)
{
    const QSet<QString> starred = favorites();
    switch (m_address.mode()) {
    case ReferenceMode::Hub:
        m_hub->update(entries, starred, container().read(catalogTypeCountsProvider).get());
        break;
    case ReferenceMode::FavoritesHub: {
        std::vector<CatalogEntry> rows;
        for (const CatalogEntry& entry : entries) {
            if (starred.contains(entry.uuid))
                rows.push_back(entry);
        }
        m_favoritesHub->update(rows);
        break;
    }
    case ReferenceMode::Table:
        // A new star alone leaves the rows as they are: the table only repaints its stars.
        if (m_inputsChanged)
            m_table->setInputs(catalogTableInputs(m_address, entries, starred), starred);
        else
            m_table->setFavorites(starred);
        break;
    case ReferenceMode::List:
        m_list->update(filteredRows(entries, m_address.category.value_or(QString()), starred,
                                    m_address.filter.value_or(QString()),
                                    m_address.group.value_or(QString())),
                       starred);
        break;
    }
}

bool ReferenceScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search->lineEdit() && event->type() == QEvent::Resize) {
        const QWidget* line = m_search->lineEdit();
        m_searchIcon->setGeometry(space::mdLg, (line->height() - Icons::kDefaultSize) / 2,
                                  Icons::kDefaultSize, Icons::kDefaultSize);
    }
    return RoutePage::eventFilter(watched, event);
}

bool ReferenceScreen::toggleFavorite(const QString& uuid, bool favored)
{
    return catalogFavoriteToggle(this, uuid)(favored);
}

AppDialog* ReferenceScreen::homebrew(const QString& presetKind)
{
    return HomebrewDialog::open(this, presetKind, [this](std::optional<HomebrewDraft> draft) {
        if (!draft)
            return;
        const QString name = draft->name.trimmed();
        if (name.isEmpty())
            return;
        const QString kind = draft->kind;
        // The new entry shows up through the store's change, wherever it belongs.
        runWrite(this, WriteFailure::snackBar(), [&] {
            store::addHomebrew(container().read(databaseProvider).get(), kEmptyNotes, kind, name);
        });
    });
}

} // namespace rurevuru

#include "moc_reference_screen.cpp"

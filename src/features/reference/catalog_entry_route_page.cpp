/*
 * Shows one catalog entry, looked up by the route's identifier, or an error text or a not-found
 * face in its place. The constructor sets up the view and its two faces, then follows the stored
 * favourites and the entry; a change in either asks for a render. render() hands the entry's state
 * to the view, and the callback keeps the delivered entry in m_entry, which shownKind(),
 * shownFilter() and the star's toggle read. A new route follows its own entry and renders at once.
 */
#include "features/reference/catalog_entry_route_page.h"

#include "features/reference/catalog_entry_page.h"
#include "state/catalog_providers.h"
#include "state/state_container.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "widgets/app_button.h"

#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

CatalogEntryRoutePage::CatalogEntryRoutePage(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("CatalogEntryRoutePage"));
    // Made from the top down, each part in its place before it is filled: a part made apart
    // and moved in is styled again, widget by widget, at every level it moves.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // buildBody() has to have run by the time the view is constructed: m_page, which it sets, is
    // used a few lines down.
    m_view = new AsyncStateView([this](QWidget* parent) { return buildBody(parent); }, this);
    column->addWidget(m_view);
    m_view->errorLabel()->setAlignment(Qt::AlignCenter);
    m_view->errorLabel()->setWordWrap(true);
    m_page->setOnToggleFavorite([this](bool favoredBefore) {
        // The entry is looked up at the click, so the toggle acts on the one now shown; without an
        // entry it reports false and writes nothing.
        return m_entry && catalogFavoriteToggle(this, m_entry->uuid)(favoredBefore);
    });
    m_favorites.follow(container, catalogFavoritesProvider, this, [this] { requestRender(); });
    followEntry();
    // Comes after both follow() calls, since render() reads m_entryValue and the favourites.
    renderNow();
}

QWidget* CatalogEntryRoutePage::buildBody(QWidget* parent)
{
    auto* body = new QWidget(parent);
    m_faces = new QStackedLayout(body);
    m_notFound = new QWidget(body);
    m_notFound->setObjectName(QStringLiteral("catalogEntryNotFound"));
    auto* text = new TextLabel(QStringLiteral("Entry not found."), TextRole::BodyMedium, m_notFound);
    text->setAlignment(Qt::AlignCenter);
    auto* back = appButton(
        QStringLiteral("Back to reference"),
        {.variant = ButtonVariant::Outlined, .name = QStringLiteral("catalogEntryBackToReference")});
    connect(back, &QAbstractButton::clicked, this, [this] { go(QStringLiteral("/reference")); });
    auto* notFound = new QVBoxLayout(m_notFound);
    notFound->addStretch(1);
    notFound->addWidget(text, 0, Qt::AlignHCenter);
    notFound->addSpacing(space::lg);
    notFound->addWidget(back, 0, Qt::AlignHCenter);
    notFound->addStretch(1);

    m_faces->addWidget(m_notFound);
    m_page = new CatalogEntryPage(body);
    m_faces->addWidget(m_page);
    return body;
}

void CatalogEntryRoutePage::followEntry()
{
    // A route without an identifier looks up the empty string.
    m_uuid = params().uuid.value_or(QString()).trimmed();
    m_entryValue.follow(container(), catalogEntryProvider(m_uuid), this, [this] { requestRender(); });
}

void CatalogEntryRoutePage::routeChanged()
{
    followEntry();
    renderNow();
}

QString CatalogEntryRoutePage::shownKind() const
{
    if (!m_entry)
        return {};
    // A key present but empty wins over the entry: "?kind=" gives an empty kind, no key at all
    // gives the entry's own.
    return params().kind.value_or(m_entry->kind);
}

QString CatalogEntryRoutePage::shownFilter() const
{
    if (!m_entry)
        return {};
    // Without the key, a homebrew entry gives "homebrew" and any other gives "srd".
    return params().filter.value_or(m_entry->isHomebrew ? QStringLiteral("homebrew") : QStringLiteral("srd"));
}

void CatalogEntryRoutePage::render()
{
    const auto& state = m_entryValue->state();
    if (state.hasError()) {
        m_view->showError(QStringLiteral("Could not load entry: ") + state.error());
        return;
    }
    m_view->show(state, [this](const std::optional<CatalogEntry>& entry) {
        // Set before anything else, because shownKind() and shownFilter() below read it; an entry
        // not found clears it.
        m_entry = entry;
        if (!entry) {
            m_faces->setCurrentWidget(m_notFound);
            return;
        }
        // Favourites that have not delivered (or failed) read as none starred.
        const auto& favorites = m_favorites->state().latest();
        const bool favored =
            favorites && std::any_of(favorites->begin(), favorites->end(),
                                     [&](const CatalogFavorite& f) { return f.catalogUuid == entry->uuid; });
        // The last argument is the query's own kind, empty when the key is missing, where
        // shownKind() would fall back to the entry's.
        m_page->setEntry(*entry, shownKind(), shownFilter(), params().kind.value_or(QString()));
        m_page->setFavored(favored);
        m_faces->setCurrentWidget(m_page);
    });
}

} // namespace rurevuru

#include "moc_catalog_entry_route_page.cpp"

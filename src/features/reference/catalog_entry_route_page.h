#pragma once

#include "data/store/models.h"
#include "state/future_value.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <optional>
#include <vector>

class QPushButton;
class QStackedLayout;

namespace rurevuru {

class AsyncStateView;
class CatalogEntryPage;

// The page of one catalog entry (/reference/entry/<uuid>?filter=&kind=): the entry is read
// once; its star follows the stored favourites, changed here or anywhere else.
class CatalogEntryRoutePage : public RoutePage
{
    Q_OBJECT

public:
    explicit CatalogEntryRoutePage(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // The identifier looked up: the route's, trimmed.
    const QString& uuid() const { return m_uuid; }
    // The kind and filter the page shows with: the query's when it has the key (even
    // empty), else the entry's own kind and its source's filter. Empty before the entry is
    // known.
    QString shownKind() const;
    QString shownFilter() const;

    AsyncStateView* view() const { return m_view; }
    CatalogEntryPage* entryPage() const { return m_page; }
    // The "Entry not found." face, with its way back.
    QWidget* notFoundFace() const { return m_notFound; }

protected:
    void render() override;
    void routeChanged() override;

private:
    QWidget* buildBody(QWidget* parent);
    void followEntry();

    QString m_uuid;
    std::optional<CatalogEntry> m_entry;
    WatchMember<FutureValue<std::optional<CatalogEntry>>> m_entryValue;
    WatchMember<StreamValue<std::vector<CatalogFavorite>>> m_favorites;
    AsyncStateView* m_view = nullptr;
    QStackedLayout* m_faces = nullptr;
    QWidget* m_notFound = nullptr;
    CatalogEntryPage* m_page = nullptr;
};

} // namespace rurevuru

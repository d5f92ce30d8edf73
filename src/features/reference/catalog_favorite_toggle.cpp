#include "features/reference/catalog_favorite_toggle.h"

#include "data/store/catalog.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "ui/app_navigation.h"
#include "ui/write_failure.h"

#include <QPointer>
#include <QWidget>

namespace rurevuru {

CatalogFavoriteToggle catalogFavoriteToggle(QWidget* context, const QString& uuid)
{
    return [guard = QPointer<QWidget>(context), uuid](bool favoredBefore) {
        StateContainer* container = guard ? stateContainerOf(guard) : nullptr;
        if (!container)
            return false;
        // The star keeps showing what is stored, so a failure needs no message of its own.
        return runWrite(guard, WriteFailure::nothing(), [&] {
            store::toggleCatalogFavorite(container->read(databaseProvider).get(), uuid, favoredBefore);
        });
    };
}

} // namespace rurevuru

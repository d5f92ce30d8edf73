#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rurevuru {

// Stars or unstars an entry, given whether it was starred before; true once the change is
// stored. A failed write leaves the star as it was.
using CatalogFavoriteToggle = std::function<bool(bool favoredBefore)>;

// The toggle of the entry in the store of context's window. Nothing happens (false) once
// context is gone.
CatalogFavoriteToggle catalogFavoriteToggle(QWidget* context, const QString& uuid);

} // namespace rurevuru

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace rurevuru {

// The fifteen sheet section keys in their default display order.
const QStringList& defaultSheetLayoutOrder();

// The section keys of `order` in their order, each once, then every key still missing
// in default order: always each of the fifteen keys exactly once.
QStringList normalizeSheetLayoutOrder(const QStringList& order);

// The order kept in a setting: blank text, text that is not JSON, or JSON that is not
// an array give nothing (the caller keeps what it has); an array is normalised.
std::optional<QStringList> sheetLayoutOrderFromSetting(const QString& text);

} // namespace rurevuru

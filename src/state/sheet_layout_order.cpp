/*
 * Turns the text of a setting into a complete section order: it parses the text, makes strings of
 * the elements and passes them to the normaliser, which drops unknown and repeated keys and
 * appends the absent ones.
 */
#include "state/sheet_layout_order.h"

#include "data/json/json_util.h"

#include <optional>

namespace rurevuru {

const QStringList& defaultSheetLayoutOrder()
{
    static const QStringList order = {
        QStringLiteral("overview"),     QStringLiteral("abilities"),
        QStringLiteral("combat"),       QStringLiteral("notes"),
        QStringLiteral("skills_saves"), QStringLiteral("weapons"),
        QStringLiteral("personality"),  QStringLiteral("features_equipment"),
        QStringLiteral("appearance"),   QStringLiteral("story"),
        QStringLiteral("extra"),        QStringLiteral("achievements"),
        QStringLiteral("spellcasting"), QStringLiteral("resources"),
        QStringLiteral("changelog"),
    };
    return order;
}

QStringList normalizeSheetLayoutOrder(const QStringList& order)
{
    const QStringList& keys = defaultSheetLayoutOrder();
    QStringList result;
    // The first occurrence wins: notes, combat, notes, x leaves notes, combat, and the next loop
    // appends the other thirteen, from overview on.
    for (const QString& key : order)
        if (keys.contains(key) && !result.contains(key))
            result << key;
    for (const QString& key : keys)
        if (!result.contains(key))
            result << key;
    return result;
}

std::optional<QStringList> sheetLayoutOrderFromSetting(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Json> parsed = json::tryParse(text);
    if (!parsed || !parsed->is_array())
        return std::nullopt;
    // An empty array gets this far too and comes out as the full default order, unlike blank text,
    // which gives nothing.
    QStringList order;
    for (const Json& element : *parsed)
        order << json::textOf(element);
    return normalizeSheetLayoutOrder(order);
}

} // namespace rurevuru

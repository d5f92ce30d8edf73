/*
 * Turns a contact's JSON document into labelled lists of names, and supplies the text for a
 * contact that has none. read() walks a fixed table of keys, so the lines follow the table's order
 * and not the document's.
 */
#include "features/contacts/contact_connections.h"

#include "data/json/json_util.h"
#include "data/store/models.h"

namespace rurevuru {

ContactConnections ContactConnections::read(const QString& dataJson)
{
    static const struct
    {
        const char* key;
        const char* label;
    } kKinds[] = {
        {"campaigns", "Campaigns:"}, {"shared_in", "Shared with you:"}, {"shared_out", "You shared:"}};

    ContactConnections connections;
    const Json document = json::readObject(dataJson);
    for (const auto& kind : kKinds) {
        const Json& list = json::member(document, kind.key);
        // A missing key or a value of another type skips this kind only; the other kinds are still
        // read.
        if (!list.is_array())
            continue;
        QStringList names;
        for (const Json& entry : list) {
            if (!entry.is_object())
                continue;
            const Json& name = json::member(entry, "name");
            // An absent or null name names nobody; "null" is no one's name.
            const QString text = name.is_null() ? QString() : json::textOf(name).trimmed();
            if (!text.isEmpty())
                names.append(text);
        }
        // A list whose entries were all dropped adds no line, so no label stands without names.
        if (!names.isEmpty())
            connections.lines.append({QString::fromLatin1(kind.label), names});
    }
    return connections;
}

QString ContactConnections::noneText(const Contact& contact)
{
    return contact.isSaved ? QStringLiteral("Added by you") : QStringLiteral("\u2014");
}

} // namespace rurevuru

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace rurevuru {

// One list of a table whose lists are chosen by key (a deck, a kind of name, a loot tier).
struct KeyedTexts
{
    QString key;
    QStringList texts;
};

// The texts under key; empty when the table has no such key.
inline QStringList textsOf(const QList<KeyedTexts>& table, const QString& key)
{
    for (const KeyedTexts& list : table) {
        if (list.key == key)
            return list.texts;
    }
    return {};
}

} // namespace rurevuru

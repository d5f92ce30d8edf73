#include "data/sync/refusal_words.h"

#include <QRegularExpression>
#include <QStringList>
#include <map>

namespace rurevuru::refusal_words {

namespace {

// A reason longer than this is cut: it is shown in a message and a row, not read whole.
constexpr qsizetype kLongest = 240;

// The fields a server names in its refusals, as a user calls them.
const std::map<QString, QString>& fieldWords()
{
    static const std::map<QString, QString> words = {
        {QStringLiteral("uuid"), QStringLiteral("identifier")},
        {QStringLiteral("id"), QStringLiteral("identifier")},
        {QStringLiteral("data_json"), QStringLiteral("contents")},
        {QStringLiteral("sheet_json"), QStringLiteral("sheet")},
        {QStringLiteral("link_count"), QStringLiteral("link count")},
        {QStringLiteral("stars_wishes_count"), QStringLiteral("Stars & Wishes count")},
        {QStringLiteral("turn_index"), QStringLiteral("turn")},
        {QStringLiteral("ac"), QStringLiteral("armour class")},
        {QStringLiteral("hp"), QStringLiteral("hit points")},
        {QStringLiteral("max_hp"), QStringLiteral("maximum hit points")},
        {QStringLiteral("death_saves_success"), QStringLiteral("death save successes")},
        {QStringLiteral("death_saves_fail"), QStringLiteral("death save failures")},
        {QStringLiteral("sort_order"), QStringLiteral("place in the order")},
    };
    return words;
}

QString wordsForField(const QString& field)
{
    const auto found = fieldWords().find(field);
    if (found != fieldWords().end())
        return found->second;
    return QString(field).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The lists a push carries; a refusal starts with the one that holds the record.
bool startsWithList(const QString& text)
{
    static const QStringList lists = {QStringLiteral("characters"),   QStringLiteral("campaigns"),
                                      QStringLiteral("npcs"),         QStringLiteral("calendar_sessions"),
                                      QStringLiteral("contacts"),     QStringLiteral("shares"),
                                      QStringLiteral("notifications")};
    for (const QString& list : lists)
        if (text.startsWith(list) &&
            (text.size() == list.size() || text[list.size()] == u' ' || text[list.size()] == u':'))
            return true;
    return false;
}

// Whose field the refusal is about, from where in the record the server found it.
QString ownerIn(const QString& where)
{
    if (where.contains(QStringLiteral(" combatant")))
        return QStringLiteral("a combatant's ");
    if (where.contains(QStringLiteral(" encounter")))
        return QStringLiteral("an encounter's ");
    return QStringLiteral("its ");
}

QString fieldsInWords(const QString& text, const QString& owner)
{
    static const QRegularExpression quotedField(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_]*)\""));
    QString out;
    qsizetype from = 0;
    bool first = true;
    for (auto it = quotedField.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(from, match.capturedStart() - from);
        out += (first ? owner : QString()) + wordsForField(match.captured(1));
        first = false;
        from = match.capturedEnd();
    }
    return out + text.mid(from);
}

} // namespace

QString of(const QString& message, const QString& key)
{
    QString text = message.simplified();
    if (text.isEmpty())
        return QString();
    // A document rather than words (a server that echoes what it was sent): nothing to show.
    if (text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('[')))
        return QString();
    QString owner = QStringLiteral("its ");
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    if (startsWithList(text) && colon > 0) {
        owner = ownerIn(text.left(colon));
        text = text.mid(colon + 2);
    }
    if (key.size() >= 4)
        text.replace(key, QStringLiteral("this record"));
    text = fieldsInWords(text, owner).trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.size() > kLongest)
        text = text.left(kLongest - 1).trimmed() + QChar(0x2026);
    return text;
}

QString sentence(const QString& reason)
{
    QString text = reason.trimmed();
    if (text.isEmpty())
        return text;
    text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QChar(0x2026)))
        text += QLatin1Char('.');
    return text;
}

} // namespace rurevuru::refusal_words

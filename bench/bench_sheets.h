#pragma once

#include "data/json/json_util.h"

#include <QLatin1Char>
#include <QString>
#include <string>

namespace rurevuru::bench {

// About 4 KB of sheet: classes, a race and background, notes and `changes` changelog
// entries whose dates spread over a year, different for each `index`.
inline Json fourKilobyteSheet(int index, int changes = 20)
{
    Json document = Json::parse(R"({"overview": {"race": "Half-Elf", "background": "Acolyte",
        "classes": [{"name": "Cleric", "level": 4}, {"name": "Fighter", "level": 1}]}})");
    Json changelog = Json::array();
    for (int i = 0; i < changes; ++i) {
        const QString at = QStringLiteral("2024-%1-%2T10:00:00.000Z")
                               .arg(1 + (index + i) % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + (index * 7 + i) % 28, 2, 10, QLatin1Char('0'));
        changelog.push_back(Json{{"at", at.toStdString()}, {"summary", "Edited"}, {"details", "Hit points"}});
    }
    document["changelog"] = changelog;
    document["notes"] = Json{{"text", std::string(1800, 'x')}};
    return document;
}

} // namespace rurevuru::bench

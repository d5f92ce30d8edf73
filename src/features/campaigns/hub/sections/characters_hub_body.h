#pragma once

#include "data/store/models.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace rurevuru {

class AdminTable;
class CampaignEmptyBody;
class SheetGlance;

// The character sheets linked through the seats, read-only, each with "Open".
class CharactersHubBody : public QWidget
{
    Q_OBJECT

public:
    using Navigate = std::function<void(const QString&)>;

    // What one row shows of its sheet.
    struct Labels
    {
        QString race;
        QString className;
        QString level;
    };

    CharactersHubBody(const std::vector<Character>& characters, Navigate navigate, QWidget* parent = nullptr);

    void setCharacters(const std::vector<Character>& characters);

    static QString raceLabel(const SheetGlance& sheet);
    static QString classLabel(const SheetGlance& sheet);
    // The row's labels; "—" for each when the sheet cannot be read, so one broken sheet
    // leaves its row (and every other one) in place.
    static Labels labelsOf(const Character& character);

    CampaignEmptyBody* emptyBody() const { return m_empty; }
    AdminTable* table() const { return m_table; }

private:
    Navigate m_navigate;
    QStringList m_shown;
    CampaignEmptyBody* m_empty;
    AdminTable* m_table;
};

} // namespace rurevuru

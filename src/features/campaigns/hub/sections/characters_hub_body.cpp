/*
 * Lists the characters linked to a campaign in a table, with a button on each row that navigates
 * to the character's page. setCharacters is the one way in, used by the constructor and for later
 * updates. It compares the new data with what is already shown, and only on a difference reads
 * each sheet through labelsOf and replaces the rows. The characters themselves aren't kept, just
 * the strings needed for that comparison.
 */
#include "features/campaigns/hub/sections/characters_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "data/sheet/sheet_glance.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_button.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

CharactersHubBody::CharactersHubBody(const std::vector<Character>& characters, Navigate navigate,
                                     QWidget* parent)
    : QWidget(parent), m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("charactersHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new CampaignEmptyBody(QStringLiteral("No sheets linked yet."));
    column->addWidget(m_empty);
    m_table = new AdminTable({QStringLiteral("Name"), QStringLiteral("Race"), QStringLiteral("Class"),
                              QStringLiteral("Level"), QStringLiteral("Actions")},
                             {},
                             {{0, AdminColumnWidth::flex(1.2)},
                              {1, AdminColumnWidth::flex(1.1)},
                              {2, AdminColumnWidth::flex(1.0)},
                              {3, AdminColumnWidth::intrinsic()},
                              {4, AdminColumnWidth::intrinsic()}});
    m_table->setObjectName(QStringLiteral("charactersTable"));
    column->addWidget(m_table);
    setCharacters(characters);
}

QString CharactersHubBody::raceLabel(const SheetGlance& sheet)
{
    const QString race = campaignHub::textForm(json::member(sheet.overview(), "race")).trimmed();
    const QString subrace = campaignHub::textForm(json::member(sheet.overview(), "subrace")).trimmed();
    // Without a race the subrace is dropped as well. With both, Elf and High give Elf (High).
    if (race.isEmpty())
        return QStringLiteral("—");
    return subrace.isEmpty() ? race : race + QStringLiteral(" (") + subrace + QLatin1Char(')');
}

QString CharactersHubBody::classLabel(const SheetGlance& sheet)
{
    const std::vector<ClassLevel> levels = sheet.classLevels();
    // Only the first class is shown, so a character with several classes appears under one.
    // Trimming is used for the test alone; the name is returned as stored.
    if (levels.empty() || levels.front().name.trimmed().isEmpty())
        return QStringLiteral("—");
    return levels.front().name;
}

CharactersHubBody::Labels CharactersHubBody::labelsOf(const Character& character)
{
    // A sheet that can't be read costs its own row the three labels and nothing more. Without the
    // catch, one bad sheet would stop the whole table from being filled.
    try {
        const SheetGlance sheet = SheetGlance::read(character.sheetJson);
        return {raceLabel(sheet), classLabel(sheet), QString::number(sheet.level())};
    } catch (...) {
        const QString none = QStringLiteral("—");
        return {none, none, none};
    }
}

void CharactersHubBody::setCharacters(const std::vector<Character>& characters)
{
    // Three strings per character in a fixed order, so two equal lists mean the same characters,
    // in the same order, with the same sheets. Any other field added to the table must be added
    // here too, or a change to it won't be noticed.
    QStringList shown;
    for (const Character& character : characters)
        shown << character.uuid << character.name << character.sheetJson;
    // Visibility is set before the early return, so it is right even when the rows stay as they
    // are.
    m_empty->setVisible(characters.empty());
    m_table->setVisible(!characters.empty());
    if (shown == m_shown && m_table->rowCount() == int(characters.size()))
        return;
    m_shown = shown;
    QList<AdminTableRow> rows;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Character& character = characters[i];
        const Labels labels = labelsOf(character);
        BodyCell::Options emphasized;
        emphasized.emphasized = true;
        auto* open = appButton(QStringLiteral("Open"), {.variant = ButtonVariant::Text});
        open->setObjectName(QStringLiteral("characterOpen"));
        // The path is captured by value because the character reference is only good during this
        // call, while the click comes later.
        const QString path = QStringLiteral("/characters/") + character.uuid;
        connect(open, &QPushButton::clicked, this, [this, path] { m_navigate(path); });
        rows.append({{new BodyCell(character.name, emphasized), new BodyCell(labels.race),
                      new BodyCell(labels.className), new BodyCell(labels.level), new RowActions({open})},
                     i + 1 < characters.size()});
    }
    m_table->setRows(rows);
}

} // namespace rurevuru

#include "moc_characters_hub_body.cpp"

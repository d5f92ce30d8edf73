/*
 * Edits the header details of a character and writes each change into the overview section of the
 * sheet before reporting it. Plain texts go through bindText, the race field is split into two
 * keys, and the classes are kept as a JSON array whose entries match the rows in m_rows by
 * position. Changing, adding or removing a class rebuilds that array from the sheet, alters it and
 * stores it whole. The level and passive lines are computed from the sheet, so they follow only
 * when refresh() runs.
 */
#include "features/characters/sheet/edit/identity_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/create_grid.h"
#include "features/characters/sheet/edit/edit_check_row.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "ui/text_field_checks.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace rurevuru {

using json::member;
using json::stringOr;

namespace {

// Bounds for the level typed in a single class row. The total in the level line does not come from
// this pair but from sheet.level().
const std::pair<int, int> kLevelClamp{1, 20};
const std::pair<int, int> kProficiencyClamp{1, 9};

QString levelLineText(const SheetData& sheet)
{
    return QStringLiteral("Character level ") + QString::number(sheet.level()) +
           QStringLiteral(" (sum of class levels, max 20). Multiclassing needs 13 in each class\u2019s key "
                          "ability (Fighter: STR or DEX 13, and so on).");
}

QString passiveText(const SheetData& sheet)
{
    return QStringLiteral("Passive Perception preview: ") + QString::number(sheet.passivePerception());
}

// Builds a fresh array from the sheet's class levels, so callers can alter it freely and nothing
// is stored until they assign it to "classes". An empty result means that the sheet has no
// classes, which is how addClass recognises a row that is shown but not stored.
Json classList(const SheetData& sheet)
{
    Json list = Json::array();
    for (const ClassLevel& entry : sheet.classLevels())
        list.push_back(Json{{"name", entry.name.toStdString()}, {"level", entry.level}});
    return list;
}

// Binds a stored free-text key to a field: every change writes the text as typed.
void bindText(AppTextField* field, SheetData& sheet, const char* key, const std::function<void()>& changed)
{
    // The sheet is captured by reference and must outlive the field, while the key is kept as a
    // bare pointer, which suits the string literals passed here. The field is also the context
    // object, so the connection ends with it.
    QObject::connect(field, &AppTextField::textChanged, field, [&sheet, key, changed](const QString& text) {
        sheet.overview()[key] = text.toStdString();
        changed();
    });
}

} // namespace

IdentityEdit::IdentityEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    // Lets bindText, a free function, reach the form's own changed().
    const auto changedFn = [this] { changed(); };
    Json& overview = sheet.overview();
    auto* name = textField(QStringLiteral("Character name"), stringOr(member(overview, "name")), {}, true);
    name->setObjectName(QStringLiteral("field_name"));
    auto* player = textField(QStringLiteral("Player name"), stringOr(member(overview, "player")));
    player->setObjectName(QStringLiteral("field_player"));
    bindText(name, sheet, "name", changedFn);
    // A blank name is not stored over the character's name, which stays until one is typed:
    // the field says so rather than let the sheet keep it without a word.
    QObject::connect(name, &AppTextField::textChanged, name, [name] { checkNameGiven(name); });
    // The first text was set before the handler above was connected, so a name that is blank from
    // the start has to be checked here.
    if (name->text().trimmed().isEmpty())
        checkNameGiven(name);
    bindText(player, sheet, "player", changedFn);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CreateGrid({name, player}));
    column->addSpacing(space::lgXl);

    auto* classesRow = new QHBoxLayout;
    classesRow->setContentsMargins(0, 0, 0, 0);
    auto* caption = new TextLabel(QStringLiteral("Classes"), TextRole::LabelMedium);
    QFont captionFont = AppTheme::textFont(TextRole::LabelMedium);
    captionFont.setWeight(QFont::DemiBold);
    caption->setTextFont(captionFont);
    classesRow->addWidget(caption, 1);
    QPushButton* add = addEntryButton(QStringLiteral("Add class"));
    add->setObjectName(QStringLiteral("addClass"));
    connect(add, &QPushButton::clicked, this, [this] { addClass(); });
    classesRow->addWidget(add);
    column->addLayout(classesRow);
    column->addSpacing(space::md);

    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(space::md);
    column->addLayout(m_rowColumn);
    const std::vector<ClassLevel> classes = sheet.classLevels();
    if (classes.empty())
        addRow(QStringLiteral("Fighter"), 1); // shown only: nothing is written until a change
    for (const ClassLevel& entry : classes)
        addRow(entry.name, entry.level);
    // addRow does not set the visibility of the remove buttons, so it is settled once after the
    // first rows are in.
    updateRemoveButtons();

    column->addSpacing(space::sm);
    m_levelLine = new TextLabel(levelLineText(sheet), TextRole::BodySmall);
    m_levelLine->setObjectName(QStringLiteral("levelLine"));
    m_levelLine->setColorToken(&AppTokens::mutedForeground);
    m_levelLine->setWordWrap(true);
    column->addWidget(m_levelLine);
    column->addSpacing(space::lgXl);

    auto* race = textField(QStringLiteral("Race"), raceDisplay(sheet));
    race->setObjectName(QStringLiteral("field_race"));
    // Not bound with bindText, because this one field feeds two keys, "race" and "subrace".
    connect(race, &AppTextField::textChanged, this, [this](const QString& text) { setRace(text); });
    auto* background = textField(QStringLiteral("Background"), stringOr(member(overview, "background")));
    background->setObjectName(QStringLiteral("field_background"));
    bindText(background, sheet, "background", changedFn);
    auto* alignment = textField(QStringLiteral("Alignment"), stringOr(member(overview, "alignment")));
    alignment->setObjectName(QStringLiteral("field_alignment"));
    bindText(alignment, sheet, "alignment", changedFn);
    auto* xp = numberField(QStringLiteral("Experience"), storedWholeNumber(member(overview, "xp"), 0));
    xp->setObjectName(QStringLiteral("field_xp"));
    connect(xp, &AppTextField::textChanged, this, [this](const QString& text) {
        this->sheet().overview()["xp"] = parseWholeNumber(text, 0);
        changed();
    });
    auto* bonus = numberField(QStringLiteral("Proficiency bonus"),
                              storedWholeNumber(member(overview, "proficiency_bonus"), sheet.proficiency()));
    bonus->setObjectName(QStringLiteral("field_proficiency_bonus"));
    connect(bonus, &AppTextField::textChanged, this, [this](const QString& text) {
        // The fallback is asked of the sheet on every change instead of being captured when the
        // form is built, because the levels may have been edited since.
        this->sheet().overview()["proficiency_bonus"] =
            parseWholeNumber(text, this->sheet().proficiency(), kProficiencyClamp);
        changed();
    });

    auto* inspirationBox = new QWidget;
    auto* inspirationColumn = new QVBoxLayout(inspirationBox);
    inspirationColumn->setContentsMargins(0, 0, 0, 0);
    inspirationColumn->setSpacing(0);
    auto* inspiration = new EditCheckRow(QStringLiteral("Inspiration"), sheet.inspiration());
    inspiration->setObjectName(QStringLiteral("check_inspiration"));
    connect(inspiration, &EditCheckRow::toggled, this, [this](bool on) {
        this->sheet().inspiration(on);
        changed();
    });
    inspirationColumn->addWidget(inspiration);
    m_passiveLine = new TextLabel(passiveText(sheet), TextRole::BodySmall);
    m_passiveLine->setObjectName(QStringLiteral("passiveLine"));
    m_passiveLine->setColorToken(&AppTokens::mutedForeground);
    inspirationColumn->addWidget(m_passiveLine);
    column->addWidget(new CreateGrid({race, background, alignment, xp, bonus, inspirationBox}));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditSection(QStringLiteral("Identity"),
                                      QStringLiteral("Header details shown across the sheet."), body));
}

// Sets only the two computed lines. The input fields are left alone, so a refresh cannot replace a
// text or move the cursor while someone is typing.
void IdentityEdit::refresh()
{
    m_levelLine->setText(levelLineText(sheet()));
    m_passiveLine->setText(passiveText(sheet()));
}

// Joins the two keys into the form that setRace takes apart again: "Elf" and "High" give "Elf
// (High)". With just one of them present that one is shown alone, and with neither the result is
// empty.
QString IdentityEdit::raceDisplay(SheetData& sheet)
{
    const QString race = stringOr(member(sheet.overview(), "race")).trimmed();
    const QString subrace = stringOr(member(sheet.overview(), "subrace")).trimmed();
    if (!race.isEmpty() && !subrace.isEmpty())
        return race + QStringLiteral(" (") + subrace + QStringLiteral(")");
    return race.isEmpty() ? subrace : race;
}

// Runs on every keystroke, so half-typed text is stored too. "Elf (High" has no closing bracket
// yet and goes whole into race with an empty subrace; the next key makes it "Elf (High)", which is
// stored as "Elf" and "High".
void IdentityEdit::setRace(const QString& text)
{
    // Static, so the pattern is compiled once and not on every keystroke. The first group takes as
    // little as it can, which splits the text at the first bracket that has something before it.
    // Both groups need at least one character, so "Elf ()" does not match and stays a race as
    // typed.
    static const QRegularExpression pattern(QStringLiteral("^(.+?)\\s*\\((.+)\\)\\s*$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    Json& overview = sheet().overview();
    if (match.hasMatch()) {
        overview["race"] = match.captured(1).trimmed().toStdString();
        overview["subrace"] = match.captured(2).trimmed().toStdString();
    } else {
        overview["race"] = trimmed.toStdString();
        // Cleared so that the subrace of an earlier text does not come back through raceDisplay.
        overview["subrace"] = "";
    }
    changed();
}

// Builds the widgets and appends to m_rows but writes nothing to the sheet: the caller either has
// the entry stored already or wants the row shown only. The fields are filled before their signals
// are connected, so the starting values do not count as edits. Rows are appended in list order,
// because the index of a row is also the index of its class.
void IdentityEdit::addRow(const QString& name, int level)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("classRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::md);
    AppTextField* nameField = textField({}, name, QStringLiteral("Class"));
    nameField->setObjectName(QStringLiteral("className"));
    AppTextField* levelField = numberField({}, level);
    levelField->setObjectName(QStringLiteral("classLevel"));
    levelField->setFixedWidth(88);
    auto* remove = new AppIconButton(IconId("x"), QStringLiteral("Remove class"), 32);
    remove->setObjectName(QStringLiteral("removeClass"));
    line->addWidget(nameField, 1);
    line->addWidget(levelField);
    line->addWidget(remove);
    connect(nameField, &AppTextField::textChanged, this,
            [this, row](const QString& text) { writeClass(row, text, std::nullopt); });
    connect(levelField, &AppTextField::textChanged, this, [this, row](const QString& text) {
        writeClass(row, std::nullopt, parseWholeNumber(text, 1, kLevelClamp));
    });
    connect(remove, &QAbstractButton::clicked, this, [this, row] { removeRow(row); });
    m_rowColumn->addWidget(row);
    m_rows.append(ClassRow{row, nameField, levelField, remove});
}

// Finds the current position of a row, which changes when earlier rows are removed. A row that is
// no longer listed gives -1, and the callers then do nothing.
int IdentityEdit::indexOf(const QWidget* row) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).row == row)
            return int(i);
    }
    return -1;
}

// Changes one class and keeps the other half of the entry: a part passed as nullopt is taken from
// the stored entry. With Fighter 2 and Wizard 1 stored, typing 3 in the level field of the second
// row stores Fighter 2 and Wizard 3.
void IdentityEdit::writeClass(const QWidget* row, const std::optional<QString>& name,
                              std::optional<int> level)
{
    const int index = indexOf(row);
    if (index < 0)
        return;
    Json list = classList(sheet());
    // A row may have no stored entry yet, as the one shown for an empty list. For index 0 and an
    // empty list one entry is added, which brings the access below into range.
    while (int(list.size()) < index + 1)
        list.push_back(Json{{"name", ""}, {"level", 1}});
    const Json old = list[std::size_t(index)];
    Json entry = Json::object();
    entry["name"] = name ? name->toStdString() : stringOr(member(old, "name")).toStdString();
    entry["level"] = level ? *level : storedWholeNumber(member(old, "level"), 1);
    list[std::size_t(index)] = entry;
    sheet().overview()["classes"] = list;
    changed();
}

// Does nothing when just one row is left, so the form keeps at least one row to type in. This
// check holds on its own, whether or not the button is visible.
void IdentityEdit::removeRow(QWidget* row)
{
    const int index = indexOf(row);
    if (index < 0 || m_rows.size() < 2)
        return;
    Json list = classList(sheet());
    // The row can lie past the end of the stored list, and then there is no entry to erase.
    if (index < int(list.size()))
        list.erase(list.begin() + index);
    sheet().overview()["classes"] = list;
    m_rows.removeAt(index);
    row->hide();
    // The clicked button is a child of this row, so the row has to live until the signal is done.
    row->deleteLater();
    updateRemoveButtons();
    changed();
}

void IdentityEdit::addClass()
{
    Json list = classList(sheet());
    // Must be taken before the new entry is appended, because the list is not empty after that.
    const bool onlyShown = list.empty();
    list.push_back(Json{{"name", ""}, {"level", 1}});
    sheet().overview()["classes"] = list;
    if (onlyShown && m_rows.size() == 1) {
        // The "Fighter" row of an empty list was never stored: the list now holds the new
        // entry alone, and its one row shows it.
        const QSignalBlocker nameBlock(m_rows.first().name);
        const QSignalBlocker levelBlock(m_rows.first().level);
        // With the signals blocked, these calls do not reach writeClass. The entry is already
        // stored, and the one report below covers the whole step.
        m_rows.first().name->setText(QString());
        m_rows.first().level->setText(QStringLiteral("1"));
    } else {
        addRow(QString(), 1);
    }
    updateRemoveButtons();
    changed();
}

// Shows the buttons on all rows or on none: two rows show both, a single row hides its own, in
// line with the check in removeRow. It has to run after each change to the number of rows, as new
// rows do not look at the count themselves.
void IdentityEdit::updateRemoveButtons()
{
    const bool shown = m_rows.size() >= 2;
    for (const ClassRow& row : m_rows)
        row.remove->setVisible(shown);
}

} // namespace rurevuru

#include "moc_identity_edit.cpp"

/*
 * Lists the sheet's weapons as rows and lets the user add and remove them. A row in m_rows and its
 * weapon in the sheet are linked by nothing but their equal position. Adding therefore appends to
 * both lists and removing erases the same position in both. Each of the two edits a copy of the
 * weapon list, stores it back through the setter and ends with changed().
 */
#include "features/characters/sheet/edit/weapons_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/dialogs/prompt_weapon.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/page_helpers.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

namespace {

QPushButton* actionsButton()
{
    return appButton(QStringLiteral("Actions"), {.size = ButtonSize::Small,
                                                 .icon = IconId("swords"),
                                                 .iconSize = 14,
                                                 .name = QStringLiteral("weaponActions")});
}

} // namespace

WeaponsEdit::WeaponsEdit(SheetData& sheet, std::function<void()> onChanged, std::function<void()> onActions,
                         QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent), m_onActions(std::move(onActions))
{
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(space::md);
    QPushButton* actions = actionsButton();
    // The callback may be empty; the button then does nothing.
    connect(actions, &QPushButton::clicked, this, [this] {
        if (m_onActions)
            m_onActions();
    });
    QPushButton* add = addEntryButton(QStringLiteral("Add weapon"));
    add->setObjectName(QStringLiteral("addWeapon"));
    connect(add, &QPushButton::clicked, this, [this] { addWeapon(); });
    buttonRow->addWidget(actions);
    buttonRow->addWidget(add);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = emptyListLine(QStringLiteral("No weapons yet."));
    m_empty->setObjectName(QStringLiteral("weaponsEmpty"));
    column->addWidget(m_empty);
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(space::md);
    column->addLayout(m_rowColumn);
    // Rows are made in sheet order, which sets up the shared index. changed() isn't called, as
    // showing the stored weapons is no edit.
    for (const Json& weapon : sheet.weapons())
        addRow(weapon);
    m_empty->setVisible(m_rows.isEmpty());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new EditSection(
        QStringLiteral("Attacks & weapons"),
        QStringLiteral("Add weapons with the modal. Save the sheet to keep them."), body, buttons);
    section->setObjectName(QStringLiteral("weaponsSection"));
    layout->addWidget(section);
}

// Only a missing name key gives "Weapon"; a name that is present but blank stays as it reads. A
// dagger with attack "+4" and a damage of one space gives "Dagger · +4".
QString WeaponsEdit::rowText(const Json& weapon)
{
    const bool named = weapon.is_object() && weapon.contains("name");
    QStringList parts{named ? sheet::readText(sheet::at(weapon, "name")) : QStringLiteral("Weapon")};
    for (const char* key : {"attack", "damage"}) {
        const QString text = sheet::readText(sheet::at(weapon, key));
        if (!text.trimmed().isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

// Makes only the visible row and appends it; the caller keeps the sheet's list in step.
void WeaponsEdit::addRow(const Json& weapon)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("weaponRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::md);
    auto* text = new TextLabel(rowText(weapon), TextRole::BodyMedium);
    text->setObjectName(QStringLiteral("weaponText"));
    QFont font = AppTheme::textFont(TextRole::BodyMedium);
    font.setWeight(QFont::Medium);
    text->setTextFont(font);
    text->setWordWrap(true);
    QPushButton* remove = removeEntryButton();
    remove->setObjectName(QStringLiteral("removeWeapon"));
    // The row itself is captured, not its index, because indexes shift once an earlier row is
    // gone.
    connect(remove, &QPushButton::clicked, this, [this, row] { removeRow(row); });
    line->addWidget(text, 1, Qt::AlignVCenter);
    line->addWidget(remove, 0, Qt::AlignVCenter);
    m_rowColumn->addWidget(row);
    m_rows.append(row);
}

// Finds the row's present position at the time of the click. Of three rows, removing the first
// moves the last from 2 to 1, and its button then erases entry 1.
void WeaponsEdit::removeRow(QWidget* row)
{
    // A row that was already taken out isn't found, so a second click before its deletion changes
    // nothing.
    const int index = int(m_rows.indexOf(row));
    if (index < 0)
        return;
    JsonList weapons = sheet().weapons();
    if (index < int(weapons.size()))
        weapons.erase(weapons.begin() + index);
    sheet().weapons(weapons);
    m_rows.removeAt(index);
    row->hide();
    // This runs inside the clicked signal of a button that lives in the row, so the row must
    // outlast the call; hide() takes it off the screen meanwhile.
    row->deleteLater();
    m_empty->setVisible(m_rows.isEmpty());
    changed();
}

void WeaponsEdit::addWeapon()
{
    // The dialog answers through a callback, and the form may be gone by then; the guarded pointer
    // is null in that case. An empty optional leaves the list as it is.
    QPointer<WeaponsEdit> self(this);
    promptWeapon(this, [self](std::optional<Json> weapon) {
        if (!self || !weapon)
            return;
        JsonList weapons = self->sheet().weapons();
        weapons.push_back(*weapon);
        self->sheet().weapons(weapons);
        self->addRow(*weapon);
        self->m_empty->setVisible(false);
        self->changed();
    });
}

} // namespace rurevuru

#include "moc_weapons_edit.cpp"

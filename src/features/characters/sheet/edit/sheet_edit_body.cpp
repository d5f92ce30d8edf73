#include "features/characters/sheet/edit/sheet_edit_body.h"

#include "features/characters/sheet/edit/abilities_edit.h"
#include "features/characters/sheet/edit/appearance_edit.h"
#include "features/characters/sheet/edit/changelog_edit.h"
#include "features/characters/sheet/edit/combat_edit.h"
#include "features/characters/sheet/edit/extra_edit.h"
#include "features/characters/sheet/edit/features_equipment_edit.h"
#include "features/characters/sheet/edit/identity_edit.h"
#include "features/characters/sheet/edit/notes_edit.h"
#include "features/characters/sheet/edit/personality_edit.h"
#include "features/characters/sheet/edit/resources_edit.h"
#include "features/characters/sheet/edit/skills_saves_edit.h"
#include "features/characters/sheet/edit/spellcasting_edit.h"
#include "features/characters/sheet/edit/story_edit.h"
#include "features/characters/sheet/edit/weapons_edit.h"
#include "theme/spacing.h"

#include <QBoxLayout>

namespace rurevuru {

SheetEditBody::SheetEditBody(SheetData& sheet, const QStringList& order,
                             const std::function<QString(const QString&)>& keyFor,
                             std::function<void()> onChanged, std::function<void()> onActions,
                             QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_onChanged(std::move(onChanged)), m_onActions(std::move(onActions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& key : order) {
        auto* box = new QWidget(this);
        box->setObjectName(keyFor(key));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        if (QWidget* form = section(key))
            boxLayout->addWidget(form);
        column->addWidget(box);
        column->addSpacing(space::xl);
    }
    column->addSpacing(space::xl);
}

QWidget* SheetEditBody::section(const QString& key)
{
    const auto onChange = [this] { changed(); };
    SheetEditForm* form = nullptr;
    if (key == QLatin1String("overview"))
        form = new IdentityEdit(m_sheet, onChange);
    else if (key == QLatin1String("abilities"))
        form = new AbilitiesEdit(m_sheet, onChange);
    else if (key == QLatin1String("combat"))
        form = new CombatEdit(m_sheet, onChange);
    else if (key == QLatin1String("skills_saves"))
        form = new SkillsSavesEdit(m_sheet, onChange);
    else if (key == QLatin1String("spellcasting"))
        form = new SpellcastingEdit(m_sheet, onChange);
    else if (key == QLatin1String("resources"))
        form = new ResourcesEdit(m_sheet, onChange);
    else if (key == QLatin1String("weapons"))
        form = new WeaponsEdit(m_sheet, onChange, m_onActions);
    else if (key == QLatin1String("notes"))
        form = new NotesEdit(m_sheet, onChange);
    else if (key == QLatin1String("personality"))
        form = new PersonalityEdit(m_sheet, onChange);
    else if (key == QLatin1String("features_equipment"))
        form = new FeaturesEquipmentEdit(m_sheet, onChange);
    else if (key == QLatin1String("appearance"))
        form = new AppearanceEdit(m_sheet, onChange);
    else if (key == QLatin1String("story"))
        form = new StoryEdit(m_sheet, onChange);
    else if (key == QLatin1String("extra"))
        form = new ExtraEdit(m_sheet, onChange);
    else if (key == QLatin1String("changelog"))
        return new ChangelogEdit(m_sheet);
    if (form != nullptr)
        m_forms.append(form);
    return form;
}

void SheetEditBody::changed()
{
    for (SheetEditForm* form : m_forms)
        form->refresh();
    if (m_onChanged)
        m_onChanged();
}

} // namespace rurevuru

#include "moc_sheet_edit_body.cpp"

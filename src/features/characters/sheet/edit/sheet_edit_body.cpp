/*
 * Builds the column of edit forms and ties them together. The constructor lays out one box per
 * key, and makeNext then fills the boxes in order, all of them at once or a few per call. Each
 * form made with a change callback is given one that leads to changed(), which refreshes those
 * forms before telling the owner. With stepwise making, a large form can itself arrive in pieces,
 * and it is finished before the next form is begun. Boxes filled by makeNext stay hidden until
 * showMade is called.
 */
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

#include <algorithm>

namespace rurevuru {

SheetEditBody::SheetEditBody(SheetData& sheet, const QStringList& order,
                             const std::function<QString(const QString&)>& keyFor,
                             std::function<void()> onChanged, std::function<void()> onActions, qsizetype made,
                             QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_onChanged(std::move(onChanged)), m_onActions(std::move(onActions)),
      m_inPieces(made != kAll), m_keys(order)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& key : order) {
        auto* box = new QWidget(this);
        box->setObjectName(keyFor(key));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(box);
        column->addSpacing(space::xl);
        m_boxes.append(box);
    }
    column->addSpacing(space::xl);
    // Limits the first batch to the keys there are: made 3 with 14 keys fills three boxes, made 20
    // with 5 keys fills five, and kAll fills every box.
    const qsizetype first = made == kAll ? m_keys.size() : std::min(made, m_keys.size());
    while (m_made < first)
        makeNext();
    showMade();
}

QWidget* SheetEditBody::makeNext()
{
    if (complete())
        return nullptr;
    // Only one unfinished form is remembered, so its remaining pieces must be made before
    // section() puts another in its place. The widgets made here are not returned; a caller that
    // needs them has to drain makeMorePieces first.
    while (!makeMorePieces().isEmpty()) {
    }
    QWidget* box = m_boxes.at(m_made);
    // Hidden until the turn that shows it, so that the turn that makes it does not lay it out.
    box->hide();
    // Made inside its box: every widget joining a parent is styled again with all it holds,
    // and a form joining its box afterwards went through that once more, whole.
    QWidget* form = section(m_keys.at(m_made), box);
    if (form != nullptr)
        box->layout()->addWidget(form);
    // Counted even when the key has no form. Otherwise the same box would be tried again and the
    // constructor's loop would never end.
    ++m_made;
    return form != nullptr ? form : box;
}

QList<QWidget*> SheetEditBody::makeMorePieces()
{
    if (m_formInPieces == nullptr)
        return {};
    // An empty answer is the only sign that the form is whole. A form that does not override
    // makeNextPiece gives it on the first call and is dropped then.
    QList<QWidget*> made = m_formInPieces->makeNextPiece();
    if (made.isEmpty())
        m_formInPieces = nullptr;
    return made;
}

void SheetEditBody::showMade()
{
    // Showing a box again does no harm, so this can be called after any number of makeNext calls.
    // Boxes not yet filled are left as they are.
    for (qsizetype i = 0; i < m_made; ++i)
        m_boxes.at(i)->show();
}

QWidget* SheetEditBody::section(const QString& key, QWidget* box)
{
    // Forms report to this body and not straight to the owner, because an edit in one form can
    // alter values shown in another.
    const auto onChange = [this] { changed(); };
    SheetEditForm* form = nullptr;
    if (key == QLatin1String("overview"))
        form = new IdentityEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("abilities"))
        form = new AbilitiesEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("combat"))
        form = new CombatEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("skills_saves"))
        form = new SkillsSavesEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("spellcasting"))
        form = new SpellcastingEdit(m_sheet, onChange, box, m_inPieces);
    else if (key == QLatin1String("resources"))
        form = new ResourcesEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("weapons"))
        form = new WeaponsEdit(m_sheet, onChange, m_onActions, box);
    else if (key == QLatin1String("notes"))
        form = new NotesEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("personality"))
        form = new PersonalityEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("features_equipment"))
        form = new FeaturesEquipmentEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("appearance"))
        form = new AppearanceEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("story"))
        form = new StoryEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("extra"))
        form = new ExtraEdit(m_sheet, onChange, box);
    else if (key == QLatin1String("changelog"))
        return new ChangelogEdit(m_sheet, box);
    if (form != nullptr) {
        // Only forms listed here are refreshed. The changelog returns earlier, so it is neither
        // refreshed nor made in pieces, and an unknown key adds nothing and returns null.
        m_forms.append(form);
        if (m_inPieces)
            m_formInPieces = form;
    }
    return form;
}

void SheetEditBody::changed()
{
    // Every form is refreshed, the one that was edited included, and only then does the owner hear
    // of it. A refresh must not report a change itself, or it would lead straight back here.
    for (SheetEditForm* form : m_forms)
        form->refresh();
    if (m_onChanged)
        m_onChanged();
}

} // namespace rurevuru

#include "moc_sheet_edit_body.cpp"

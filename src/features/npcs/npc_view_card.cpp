/*
 * Lays out one lite NPC for reading: a titled card with two pills, the ability boxes, the
 * description and the GM notes. The constructor makes the widgets once, and show writes an NPC's
 * values into those same widgets, hiding the text blocks that have nothing to say. The NPC itself
 * is not kept, so show has to set each part every time, or a value of the NPC shown before would
 * stay.
 */
#include "features/npcs/npc_view_card.h"

#include "data/documents/lite_npc.h"
#include "features/npcs/ability_box.h"
#include "features/npcs/ability_grid_layout.h"
#include "features/npcs/npc_pill.h"
#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr qreal kTextLineHeight = 1.45;

TextLabel* caption(const QString& text)
{
    auto* label = new TextLabel;
    // Set between two text roles, at the size its design gives it.
    label->setTextFont(appFont(12.5, 600, 0.4));
    label->setColorToken(&AppTokens::mutedForeground);
    label->setText(text);
    return label;
}

TextLabel* longText(const QString& name)
{
    auto* label = new TextLabel(QString(), TextRole::BodyMedium);
    applyRole(label, TypeRole::Body);
    label->setLineHeight(kTextLineHeight);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

// A caption over its text, 6 apart.
QWidget* block(const QString& title, TextLabel* text)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::sm);
    column->addWidget(caption(title));
    column->addWidget(text);
    return box;
}

// Joins the fields that have text, in this fixed order. With race "Elf", no class_name and
// alignment "Neutral" the line reads "Elf · Neutral", with no separator left for the gap; with
// none of the three it is a single dash.
QString identityLine(const Json& document)
{
    QStringList parts;
    for (const char* key : {"race", "class_name", "alignment"}) {
        // Trimmed before the test, so a field of blanks counts as empty.
        const QString text = liteNpc::text(document, key).trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral(" · "));
}

} // namespace

NpcViewCard::NpcViewCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("npcViewCard"));
    auto* pills = new QWidget;
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(space::md);
    m_ac = new NpcPill(QStringLiteral("AC"), QString());
    m_ac->setObjectName(QStringLiteral("npcAcPill"));
    m_hp = new NpcPill(QStringLiteral("HP"), QString());
    m_hp->setObjectName(QStringLiteral("npcHpPill"));
    pillRow->addWidget(m_ac);
    pillRow->addWidget(m_hp);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    m_abilityArea = new QWidget;
    m_abilityArea->setObjectName(QStringLiteral("npcAbilityBoxes"));
    auto* grid = new AbilityGridLayout(m_abilityArea, space::md, space::md);
    // Box i belongs to liteNpc::abilities()[i]. The loop in show pairs them by the same index, so
    // both must keep to that table's order.
    for (std::size_t i = 0; i < m_abilities.size(); ++i) {
        m_abilities[i] = new AbilityBox(QString::fromLatin1(liteNpc::abilities()[i].label), 10);
        m_abilities[i]->setObjectName(QStringLiteral("abilityBox-") +
                                      QString::fromLatin1(liteNpc::abilities()[i].key));
        grid->addWidget(m_abilities[i]);
    }
    column->addWidget(m_abilityArea);

    m_description = longText(QStringLiteral("npcDescription"));
    m_descriptionBlock = block(QStringLiteral("Description"), m_description);
    auto* descriptionGap = new QVBoxLayout;
    descriptionGap->setContentsMargins(0, space::xl, 0, 0);
    descriptionGap->addWidget(m_descriptionBlock);
    column->addLayout(descriptionGap);
    // This gap stands above the notes or above the hint that takes their place, whichever of the
    // two is visible.
    column->addSpacing(space::xl);
    m_notes = longText(QStringLiteral("npcNotes"));
    m_notesBlock = block(QStringLiteral("GM notes"), m_notes);
    column->addWidget(m_notesBlock);
    m_noNotes = mutedText(QStringLiteral("No GM notes yet. Edit to add secrets, hooks, or roleplay cues."),
                          TypeRole::Body, QStringLiteral("npcNoNotes"));
    column->addWidget(m_noNotes);

    m_card = new SectionCard(QString(), QString(), body, pills);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

// Having this name, the method hides QWidget::show() for calls made through an NpcViewCard; it
// fills the card and does not make the card itself visible.
void NpcViewCard::show(const Npc& npc, const Json& document)
{
    m_card->titleLabel()->setText(npc.name);
    m_card->setDescription(identityLine(document));
    m_ac->setValue(QString::number(liteNpc::intOr(document, "ac", 10)));
    // Only a maximum above 0 is written: 7 of 12 reads "7 / 12", while a card with no maximum
    // reads just "7".
    const int max = liteNpc::maxHp(document, 0);
    QString hp = QString::number(liteNpc::currentHp(document, 0));
    if (max > 0)
        hp += QStringLiteral(" / ") + QString::number(max);
    m_hp->setValue(hp);
    for (std::size_t i = 0; i < m_abilities.size(); ++i)
        m_abilities[i]->setScore(liteNpc::intOr(document, liteNpc::abilities()[i].key, 10));

    // Trimmed first, so that a description of blanks hides its block, caption included.
    const QString description = liteNpc::text(document, "description").trimmed();
    m_description->setText(description);
    m_descriptionBlock->setVisible(!description.isEmpty());
    const QString notes = liteNpc::text(document, "notes").trimmed();
    m_notes->setText(notes);
    m_notesBlock->setVisible(!notes.isEmpty());
    // The opposite of the line above: after each call either the notes or the hint is set visible.
    // An empty description has no such hint and just goes away.
    m_noNotes->setVisible(notes.isEmpty());
}

} // namespace rurevuru

#include "moc_npc_view_card.cpp"

/*
 * Builds a scroll-length column of text inputs, each tied to one text of the shared creator state.
 * The constructor makes the controls through helpers that create a field, bind it in m_texts and
 * place it, either across the full width or in a TwoCol. Typing writes straight into the state and
 * then emits edited; refresh goes the other way and shows the state's texts in the fields. No text
 * is kept in the step itself, so a field that is placed but not bound would neither store its text
 * nor follow the state.
 */
#include "features/characters/creator/details_step.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/creator_controls.h"
#include "features/characters/creator/two_col.h"
#include "theme/spacing.h"
#include "widgets/app_text_field.h"

#include <QVBoxLayout>

namespace rurevuru::creator {

using State = CharacterCreatorScreenState;

// The callback given to m_texts runs after a typed text is stored, so whoever listens to edited
// already reads the new value from the state.
DetailsStep::DetailsStep(CharacterCreatorScreenState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_texts(state, [this] { emit edited(); })
{
    // Creates a multi-line field and binds it in one go; bind returns the same field, which lets
    // the result go straight into the layout.
    const auto lines = [this](const QString& label, const QString& name, int minLines, int maxLines,
                              TextBindings::Member member) {
        return m_texts.bind(linesField(label, name, minLines, maxLines), member);
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(TwoCol::kGap);
    column->addWidget(lines(QStringLiteral("Features & traits"), QStringLiteral("creatorFeatures"), 3, 4,
                            &State::features));
    column->addWidget(
        lines(QStringLiteral("Equipment"), QStringLiteral("creatorEquipment"), 3, 4, &State::equipment));
    // The helpers bind their fields while they build, so their place in this list sets the
    // position on the page and also the order in m_bindings.
    column->addWidget(coins());
    column->addWidget(appearance());
    column->addWidget(lines(QStringLiteral("Allies & organizations"), QStringLiteral("creatorAllies"), 2, 3,
                            &State::allies));
    column->addWidget(
        lines(QStringLiteral("Backstory"), QStringLiteral("creatorBackstory"), 3, 5, &State::backstory));
    column->addWidget(lines(QStringLiteral("Additional features"),
                            QStringLiteral("creatorAdditionalFeatures"), 2, 3, &State::additionalFeatures));
    column->addWidget(lines(QStringLiteral("Notes"), QStringLiteral("creatorNotes"), 2, 3, &State::notes));
    column->addWidget(
        lines(QStringLiteral("Treasure"), QStringLiteral("creatorTreasure"), 2, 3, &State::treasure));
    column->addWidget(spellcasting());
    column->addStretch(1);
    // Comes last because refresh reaches only fields that are already bound. It fills them from
    // the state without emitting edited.
    refresh();
}

// Makes one field per coin key. The key in upper case is the label, and the key as it stands ends
// the object name and indexes the currency.
QWidget* DetailsStep::coins()
{
    auto* columns = new TwoCol();
    columns->setObjectName(QStringLiteral("creatorCoinColumns"));
    const QStringList& keys = coinKeys();
    for (int i = 0; i < keys.size(); ++i) {
        // Copied out of the list because the getter below keeps it and runs long after this loop
        // has ended.
        const QString coin = keys.at(i);
        State* state = &m_state;
        // The getter looks the coin up again on every read and write, so no reference into
        // currency is held between calls. The column follows from the position in coinKeys: index
        // 2 is the last on the left, index 3 the first on the right, and a key added at the end
        // would go right.
        AppTextField* field =
            m_texts.bind(numberKeyboardField(coin.toUpper(), QStringLiteral("creatorCoin_") + coin),
                         [state, coin]() -> QString& { return state->currency[coin]; });
        // Copper, silver and electrum on the left; gold and platinum on the right.
        if (i < 3)
            columns->addLeft(field);
        else
            columns->addRight(field);
    }
    return columns;
}

QWidget* DetailsStep::appearance()
{
    auto* columns = new TwoCol();
    // One row per field: label, object name, the state member it edits and whether it goes left.
    // Rows of the same column appear top to bottom in table order, so moving a row moves its
    // field.
    const struct
    {
        const char* label;
        const char* name;
        TextBindings::Member member;
        bool left;
    } looks[] = {
        {"Age", "creatorAge", &State::age, true},
        {"Weight", "creatorWeight", &State::weight, true},
        {"Skin", "creatorSkin", &State::skin, true},
        {"Gender", "creatorGender", &State::gender, true},
        {"Height", "creatorHeight", &State::height, false},
        {"Eyes", "creatorEyes", &State::eyes, false},
        {"Hair", "creatorHair", &State::hair, false},
        {"Pronouns", "creatorPronouns", &State::pronouns, false},
    };
    for (const auto& look : looks) {
        AppTextField* field = m_texts.bind(
            lineField(QString::fromLatin1(look.label), QString::fromLatin1(look.name)), look.member);
        if (look.left)
            columns->addLeft(field);
        else
            columns->addRight(field);
    }
    return columns;
}

QWidget* DetailsStep::spellcasting()
{
    // The ability sits above the attack bonus on the left, and the save DC stands alone on the
    // right. All three are stored as typed text, the two numbers included.
    auto* columns = new TwoCol();
    columns->addLeft(
        m_texts.bind(lineField(QStringLiteral("Spellcasting ability"), QStringLiteral("creatorSpellAbility"),
                               QStringLiteral("int / wis / cha")),
                     &State::spellAbility));
    columns->addLeft(m_texts.bind(
        numberKeyboardField(QStringLiteral("Spell attack bonus"), QStringLiteral("creatorSpellAttack")),
        &State::spellAttackBonus));
    columns->addRight(m_texts.bind(
        numberKeyboardField(QStringLiteral("Spell save DC"), QStringLiteral("creatorSpellSaveDc")),
        &State::spellSaveDc));
    return columns;
}

} // namespace rurevuru::creator

#include "moc_details_step.cpp"

/*
 * Lays out the first step in two columns and ties each control to the shared
 * CharacterCreatorScreenState. A change is written to the state and announced with edited(), upon
 * which the creator screen calls refresh() to show the state in every control. The names offered
 * follow a separate path: refreshLists() loads them again when the source filter or a catalog
 * changes. Subraces depend on the form itself, so refresh() handles them.
 */
#include "features/characters/creator/basics_step.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/source_pills.h"
#include "features/characters/creator/two_col.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QVBoxLayout>

namespace rurevuru::creator {

namespace {

// Used twice for the subrace picker: as its placeholder and as the label of its first option.
const QString kNoSubrace = QStringLiteral("None / not applicable");

} // namespace

BasicsStep::BasicsStep(CharacterCreatorScreenState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_sources(new SourcePills()), m_columns(new TwoCol())
{
    auto* caption = new TextLabel(QStringLiteral("Reference lists"), TextRole::BodyMedium);
    applyRole(caption, TypeRole::Label);
    m_sources->setObjectName(QStringLiteral("creatorSources"));
    connect(m_sources, &SourcePills::changed, this, [this](const QString& key) {
        // The filter is stored first, since refreshLists() asks the state for names and these must
        // follow the new source.
        m_state.source = key;
        refreshLists();
        emit edited();
    });
    m_columns->setObjectName(QStringLiteral("creatorBasicsColumns"));
    // Both halves add their controls to m_columns, which the initialiser list has already made.
    buildLeft();
    buildRight();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    column->addWidget(caption);
    column->addWidget(m_sources);
    column->addWidget(
        captionText(QStringLiteral("5th Edition, Homebrew, or both. Changing this filters race, "
                                   "class, background, and the other lists.")));
    column->addSpacing(space::sm);
    column->addWidget(m_columns);
    column->addStretch(1);
    // Both calls need all the pickers and fields built. The lists come first, so the names are on
    // offer before refresh() shows the current choices.
    refreshLists();
    refresh();
}

void BasicsStep::buildLeft()
{
    // The label is read from the state once, here; refresh() later updates only the text.
    m_name = lineField(m_state.nameLabel(), QStringLiteral("creatorName"));
    m_name->setRequired(true);
    connect(m_name, &AppTextField::textChanged, this, [this](const QString& text) {
        // Skips text that refresh() itself puts in, so it is not stored and announced as a new
        // edit.
        if (m_refreshing)
            return;
        m_state.name = text;
        emit edited();
    });
    m_columns->addLeft(m_name);

    AppSelect::Options suggest;
    suggest.placeholder = QStringLiteral("Suggest from catalog\u2026");
    QList<AppSelectOption> names;
    for (const QString& name : nameSuggestions())
        names.append({name, name});
    m_suggest = new AppSelect(names, suggest);
    m_suggest->setObjectName(QStringLiteral("creatorNameSuggest"));
    // The suggestion goes to the state, not straight to the name field. The field shows it once
    // edited() has led to refresh().
    connect(m_suggest, &AppSelect::changed, this, [this](const QVariant& value) {
        m_state.name = value.toString();
        // The picker only fills the name; it keeps offering every suggestion.
        m_suggest->setValue({});
        emit edited();
    });
    m_columns->addLeft(withNote(
        m_suggest, QStringLiteral("Optional. Pick a suggestion to fill the name, or type your own.")));

    // The pickers Create checks carry the required mark, as the name and level do.
    m_class = NamePicker(namePicker(QStringLiteral("Class"), QStringLiteral("Select a class"),
                                    QStringLiteral("creatorClass"), true));
    connectPicker(m_class.select(), [this](const QString& choice) { m_state.chooseClass(choice); });
    m_race = NamePicker(namePicker(QStringLiteral("Race"), QStringLiteral("Select a race"),
                                   QStringLiteral("creatorRace"), true));
    // The race also decides which subraces exist. Nothing is rebuilt here; refresh() asks for the
    // subraces again after the edit.
    connectPicker(m_race.select(), [this](const QString& choice) { m_state.chooseRace(choice); });
    m_background = NamePicker(namePicker(QStringLiteral("Background"), QStringLiteral("Select a background"),
                                         QStringLiteral("creatorBackground"), true));
    connectPicker(m_background.select(), [this](const QString& choice) { m_state.background = choice; });
    m_columns->addLeft(m_class.select());
    m_columns->addLeft(m_race.select());
    m_columns->addLeft(m_background.select());
}

void BasicsStep::buildRight()
{
    m_player = lineField(m_state.playerLabel(), QStringLiteral("creatorPlayer"));
    connect(m_player, &AppTextField::textChanged, this, [this](const QString& text) {
        if (m_refreshing)
            return;
        m_state.player = text;
        emit edited();
    });
    m_level = digitsField(QStringLiteral("Level"), QStringLiteral("creatorLevel"), true);
    connect(m_level, &AppTextField::textChanged, this, [this](const QString& text) {
        if (m_refreshing)
            return;
        m_state.editLevel(text);
        emit edited();
    });

    AppSelect::Options sub;
    sub.label = QStringLiteral("Subrace");
    sub.placeholder = kNoSubrace;
    // Starts with no options at all. The first refresh() fills it, and its test for an empty list
    // depends on that.
    m_subrace = NamePicker(new AppSelect({}, sub));
    m_subrace.select()->setObjectName(QStringLiteral("creatorSubrace"));
    // Picking the "None" entry passes an empty string, which is how the state records that no
    // subrace is chosen.
    connectPicker(m_subrace.select(), [this](const QString& choice) { m_state.chooseSubrace(choice); });

    m_alignment = NamePicker(namePicker(QStringLiteral("Alignment"), QStringLiteral("Select an alignment"),
                                        QStringLiteral("creatorAlignment"), true));
    // Set once, because refreshLists() does not touch the alignments: neither the source filter
    // nor a catalog changes them.
    m_alignment.setNames(alignmentOptions());
    connectPicker(m_alignment.select(), [this](const QString& choice) { m_state.alignment = choice; });

    m_columns->addRight(m_player);
    m_columns->addRight(m_level);
    m_columns->addRight(withNote(m_subrace.select(), QStringLiteral("Optional. Filtered by selected race.")));
    m_columns->addRight(m_alignment.select());
}

void BasicsStep::connectPicker(AppSelect* select, const std::function<void(const QString&)>& apply)
{
    // The lambda keeps its own copy of apply, as it outlives this call. The choice is stored
    // before edited() is emitted, so the refresh that follows reads the new value.
    connect(select, &AppSelect::changed, this, [this, apply](const QVariant& value) {
        apply(value.toString());
        emit edited();
    });
}

// Reloads just the lists that depend on the source and the catalogs. The creator screen also calls
// it when a catalog's state changes; the choices themselves are shown by refresh().
void BasicsStep::refreshLists()
{
    m_class.setNames(m_state.classNames());
    m_race.setNames(m_state.raceNames());
    m_background.setNames(m_state.backgroundNames());
}

void BasicsStep::refresh()
{
    m_refreshing = true;
    showText(m_name, m_state.name);
    showText(m_player, m_state.player);
    showText(m_level, m_state.level);
    m_sources->setValue(m_state.source);
    m_class.showValue(m_state.className);
    m_race.showValue(m_state.race);
    m_background.showValue(m_state.background);
    m_alignment.showValue(m_state.alignment);
    const QStringList subraces = m_state.subraceNames();
    // The options are replaced only when the names differ, so an ordinary edit leaves the picker's
    // list alone. The second test covers the first run: for a race without subraces, both name
    // lists are empty and equal, yet "None" still has to be put in.
    if (subraces != m_subraceNames || m_subrace.select()->options().isEmpty()) {
        // "None" leads the list with the empty value; the chosen race's subraces follow.
        QList<AppSelectOption> options = {{QString(), kNoSubrace}};
        for (const QString& name : subraces)
            options.append({name, name});
        m_subrace.select()->setOptions(options);
        m_subraceNames = subraces;
    }
    // An empty subrace is passed as no value, not as a name that happens to be empty.
    m_subrace.showValue(m_state.subrace.isEmpty() ? std::nullopt : std::optional<QString>(m_state.subrace));
    m_refreshing = false;
}

} // namespace rurevuru::creator

#include "moc_basics_step.cpp"

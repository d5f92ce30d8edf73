/*
 * Attaches party characters and NPCs to the session as links and lists the links for removal. Each
 * select writes its choice to the host's page state, and its "Add" button runs linkCharacter or
 * linkNpc, which looks the choice up in the lists kept from the last render. The entry then goes
 * through append into the document and is persisted, after which the choice is reset. The list is
 * redrawn only in render(), when the view's links differ from those shown. The catalog search row
 * is only created and placed here; its signals are not connected in this class.
 */
#include "features/sessions/linked_references_card.h"

#include "features/sessions/catalog_search_row.h"
#include "features/sessions/gifts_card.h"
#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_entry_list.h"
#include "features/sessions/session_tools.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

namespace {

// The select's "none" option has an empty value, which becomes nullopt here, so the link methods
// have a single case to test for "nothing chosen".
std::optional<QString> chosen(const QVariant& value)
{
    const QString text = value.toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

LinkedReferencesCard::LinkedReferencesCard(SessionToolHost& host, QWidget* parent)
    : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("linkedReferencesCard"));
    m_card = new SessionCard(QStringLiteral("Linked references"),
                             QStringLiteral("Attach characters, NPCs, and catalog items used this session."),
                             buildBody());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // Needs the selects that buildBody creates, and gives them the choices already held in the
    // page state.
    showChoices();
}

QWidget* LinkedReferencesCard::buildBody()
{
    m_links = new SessionEntryList({.removable = true});
    m_links->setObjectName(QStringLiteral("linkList"));
    connect(m_links, &SessionEntryList::removeClicked, this, &LinkedReferencesCard::remove);
    m_empty = mutedText(QStringLiteral("Nothing linked yet."), TypeRole::Body, QStringLiteral("linksEmpty"));

    // Builds one "select and Add" row. The select is passed as a reference to the member pointer
    // because the function fills that member, and the last argument is the method the button
    // calls. The returned layout has no parent until the column takes it over below.
    const auto pickRow = [this](AppSelect*& select, const QString& label, const QString& none,
                                const char* name, const char* addName, void (LinkedReferencesCard::*add)()) {
        AppSelect::Options settings;
        settings.label = label;
        settings.value = QString();
        select = new AppSelect({{QString(), none}}, settings);
        select->setObjectName(QString::fromLatin1(name));
        auto* button = appButton(QStringLiteral("Add"), {.variant = ButtonVariant::Outlined});
        button->setObjectName(QString::fromLatin1(addName));
        connect(button, &QPushButton::clicked, this, add);
        auto* row = new QHBoxLayout;
        row->setSpacing(space::md);
        row->addWidget(select, 1, Qt::AlignBottom);
        row->addWidget(button, 0, Qt::AlignBottom);
        return row;
    };
    QLayout* characterRow =
        pickRow(m_character, QStringLiteral("Link character"), QStringLiteral("Choose a character…"),
                "linkCharacter", "addLinkCharacter", &LinkedReferencesCard::linkCharacter);
    QLayout* npcRow = pickRow(m_npc, QStringLiteral("Link NPC"), QStringLiteral("Choose an NPC…"), "linkNpc",
                              "addLinkNpc", &LinkedReferencesCard::linkNpc);
    // The members m_character and m_npc are filled by the pickRow calls above, so these
    // connections have to come after them.
    connect(m_character, &AppSelect::changed, this, [this](const QVariant& value) {
        m_host.pageState().linkCharacter = chosen(value);
        showChoices();
    });
    connect(m_npc, &AppSelect::changed, this, [this](const QVariant& value) {
        m_host.pageState().linkNpc = chosen(value);
        showChoices();
    });
    m_search =
        new CatalogSearchRow(120, QStringLiteral("Sword, fireball, goblin…"), QStringLiteral("linkSearch"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addWidget(m_links);
    column->addWidget(m_empty);
    column->addLayout(characterRow);
    column->addLayout(npcRow);
    column->addWidget(mutedText(QStringLiteral("Search items, spells, monsters…")));
    column->addWidget(m_search);
    return body;
}

// Brings both selects in line with the page state and writes only where they differ. The validity
// test is needed because an invalid value also reads as an empty string and would pass for the
// "none" option.
void LinkedReferencesCard::showChoices()
{
    const SessionDetailScreenState& state = m_host.pageState();
    const QString character = state.linkCharacter.value_or(QString());
    if (!m_character->value().isValid() || m_character->value().toString() != character)
        m_character->setValue(character);
    const QString npc = state.linkNpc.value_or(QString());
    if (!m_npc->value().isValid() || m_npc->value().toString() != npc)
        m_npc->setValue(npc);
}

void LinkedReferencesCard::render(const SessionView& view)
{
    // Both lists are kept because the "Add" buttons are clicked between renders and need the names
    // that belong to the chosen identifiers.
    m_party = view.party;
    m_npcs = view.npcs;
    GiftsCard::followOptions(m_character,
                             GiftsCard::characterOptions(m_party, QStringLiteral("Choose a character…")));
    QList<AppSelectOption> npcs{{QString(), QStringLiteral("Choose an NPC…")}};
    // The select offers at most the first kOfferedNpcs, after the "none" option, while m_npcs
    // keeps the whole list for linkNpc to search.
    for (std::size_t i = 0; i < m_npcs.size() && i < std::size_t(kOfferedNpcs); ++i)
        npcs.append({m_npcs[i].uuid, m_npcs[i].name});
    GiftsCard::followOptions(m_npc, npcs);
    // Runs after the options are updated, so the chosen value can be found among them, and before
    // the early return, so a changed choice shows even when the links did not change.
    showChoices();
    // The flag lets the first render through even when there are no links; otherwise the empty
    // list would not be hidden in favour of the "Nothing linked yet." text.
    if (m_rendered && view.meta.links == m_shown)
        return;
    m_rendered = true;
    m_shown = view.meta.links;
    m_links->apply(SessionEntryList::rowsOf(m_shown, [](const Json& link) {
        return SessionEntryRow{{},
                               SessionTools::textOr(link, "name", QStringLiteral("Link")),
                               SessionTools::textOr(link, "kind", QString())};
    }));
    m_links->setVisible(!m_shown.empty());
    m_empty->setVisible(m_shown.empty());
}

// Changes the document in memory only, so the caller has to persist it. New links go to the end,
// unlike gifts, which are put in front.
void LinkedReferencesCard::append(const QString& kind, const QString& uuid, const QString& name)
{
    Json entry = Json::object();
    entry["kind"] = kind.toStdString();
    entry["uuid"] = uuid.toStdString();
    entry["name"] = name.toStdString();
    m_host.document().links.push_back(std::move(entry));
}

void LinkedReferencesCard::linkCharacter()
{
    SessionDetailScreenState& state = m_host.pageState();
    if (!state.linkCharacter)
        return;
    const auto found = std::find_if(m_party.begin(), m_party.end(), [&](const Character& character) {
        return character.uuid == *state.linkCharacter;
    });
    // The character may have left the party since it was chosen. Then nothing is recorded, because
    // the entry takes its name from the party list, and the choice stays as it is.
    if (found == m_party.end())
        return;
    append(QStringLiteral("character"), found->uuid, found->name);
    QPointer<LinkedReferencesCard> self(this);
    // Persisting may destroy the card, so the pointer is tested before the card is used again.
    // After a failed write the choice stays selected.
    if (!m_host.persist() || !self)
        return;
    // Clearing the state alone leaves the select as it was; showChoices then puts it back on
    // "Choose a character…".
    state.linkCharacter.reset();
    showChoices();
}

void LinkedReferencesCard::linkNpc()
{
    SessionDetailScreenState& state = m_host.pageState();
    if (!state.linkNpc)
        return;
    // The whole list, not only the NPCs the select offers.
    const auto found = std::find_if(m_npcs.begin(), m_npcs.end(),
                                    [&](const Npc& npc) { return npc.uuid == *state.linkNpc; });
    // As with characters, an NPC missing from the last rendered list is not linked.
    if (found == m_npcs.end())
        return;
    append(QStringLiteral("npc"), found->uuid, found->name);
    QPointer<LinkedReferencesCard> self(this);
    if (!m_host.persist() || !self)
        return;
    // Reached only after a successful write with the card still alive; the select returns to
    // "Choose an NPC…".
    state.linkNpc.reset();
    showChoices();
}

void LinkedReferencesCard::remove(int row)
{
    // The row refers to the links last drawn, so removeShown gets those together with the current
    // document, which may differ by now. When it reports false, the document is not persisted.
    if (!SessionTools::removeShown(m_host.document().links, m_shown, row))
        return;
    m_host.persist();
}

} // namespace rurevuru

#include "moc_linked_references_card.cpp"

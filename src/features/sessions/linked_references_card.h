/*
 * Declares the card that links characters and NPCs to a session. It is a plain widget to its
 * parent and a SessionToolCard to the page, which hands it data through render(). It keeps a
 * reference to the host, so the host must outlive it.
 */
#pragma once

#include "data/store/models.h"
#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_tool_card.h"

#include <QWidget>

#include <vector>

namespace rurevuru {

// Only pointers to these types are held or returned here, so a caller that uses one has to include
// its header itself.
class AppSelect;
class CatalogSearchRow;
class SessionCard;
class SessionEntryList;
class TextLabel;

// Linked references: the characters and NPCs used in the session, and the second catalog
// search row.
class LinkedReferencesCard : public QWidget, public SessionToolCard
{
    Q_OBJECT

public:
    // How many NPCs the select offers.
    static constexpr int kOfferedNpcs = 40;

    explicit LinkedReferencesCard(SessionToolHost& host, QWidget* parent = nullptr);

    void render(const SessionView& view) override;
    void linkCharacter();
    void linkNpc();
    void remove(int row);

    AppSelect* characterSelect() const { return m_character; }
    AppSelect* npcSelect() const { return m_npc; }
    CatalogSearchRow* searchRow() const { return m_search; }
    SessionEntryList* linkList() const { return m_links; }
    TextLabel* emptyText() const { return m_empty; }

private:
    QWidget* buildBody();
    void showChoices();
    void append(const QString& kind, const QString& uuid, const QString& name);

    SessionToolHost& m_host;
    SessionCard* m_card = nullptr;
    AppSelect* m_character = nullptr;
    AppSelect* m_npc = nullptr;
    CatalogSearchRow* m_search = nullptr;
    SessionEntryList* m_links = nullptr;
    TextLabel* m_empty = nullptr;
    std::vector<Character> m_party;
    std::vector<Npc> m_npcs;
    SessionHubMeta::Entries m_shown;
    // A new card has an empty m_shown too, so only this flag can tell "never rendered" from
    // "rendered with no entries".
    bool m_rendered = false;
};

} // namespace rurevuru

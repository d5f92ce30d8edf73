#pragma once

#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_tool_card.h"

#include <QWidget>

namespace rurevuru {

class SessionCard;
class SessionEntryList;
class TextLabel;

// Related: free cross-links of the session to places, lore, timeline entries or other
// sessions, as a label and a note.
class RelatedCard : public QWidget, public SessionToolCard
{
    Q_OBJECT

public:
    explicit RelatedCard(SessionToolHost& host, QWidget* parent = nullptr);

    void render(const SessionView& view) override;
    // Adds the typed label and note; nothing without a label.
    void add();
    void remove(int row);

    SessionEntryList* relatedList() const { return m_related; }
    TextLabel* emptyText() const { return m_empty; }

private:
    SessionToolHost& m_host;
    SessionCard* m_card = nullptr;
    SessionEntryList* m_related = nullptr;
    TextLabel* m_empty = nullptr;
    SessionHubMeta::Entries m_shown;
    bool m_rendered = false;
};

} // namespace rurevuru

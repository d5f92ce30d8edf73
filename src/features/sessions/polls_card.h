#pragma once

#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_tool_card.h"

#include <QWidget>

namespace rurevuru {

class NewPollForm;
class SessionCard;
class SessionEntryList;
class TextLabel;

// Polls of the session: the form of a new poll and one line per poll, newest first.
class PollsCard : public QWidget, public SessionToolCard
{
    Q_OBJECT

public:
    explicit PollsCard(SessionToolHost& host, QWidget* parent = nullptr);

    void render(const SessionView& view) override;
    // Adds the poll of the form; nothing without a question or with too few or too many options.
    void create();

    NewPollForm* form() const { return m_form; }
    SessionEntryList* pollList() const { return m_polls; }
    TextLabel* emptyText() const { return m_empty; }
    SessionCard* card() const { return m_card; }

private:
    // The form shows open when the user opened it, or unasked while there are no polls.
    bool formShownOpen() const;
    void toggleForm();
    void showChoices();

    SessionToolHost& m_host;
    SessionCard* m_card = nullptr;
    NewPollForm* m_form = nullptr;
    SessionEntryList* m_polls = nullptr;
    TextLabel* m_empty = nullptr;
    SessionHubMeta::Entries m_shown;
    bool m_rendered = false;
};

} // namespace rurevuru

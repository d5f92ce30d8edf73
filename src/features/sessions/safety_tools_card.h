#pragma once

#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_tool_card.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"

#include <QWidget>

class QBoxLayout;

namespace rurevuru {

class AppTextField;
class SessionCard;
class SignalTile;
class SignalTileGrid;
class TextLabel;

// One stored safety message as the card lists it.
struct SafetyMessage
{
    QString key;
    QString signal;
    QString note; // "" when blank

    bool operator==(const SafetyMessage&) const = default;
};

// The stored safety messages, as many as there are, drawn as rows without a widget each;
// the list is as tall as its rows and scrolls with the page.
class SafetyMessageList : public ListRowView
{
    Q_OBJECT

public:
    explicit SafetyMessageList(QWidget* parent = nullptr);

    // Shows these messages; returns whether anything changed.
    void apply(const std::vector<SafetyMessage>& messages);
    int count() const { return m_model.rowCount(); }
    const SafetyMessage& messageAt(int row) const { return m_model.item(row); }

private:
    LiveListModel<SafetyMessage> m_model;
};

// The second card of the session page: a private signal to the GM, with an optional note,
// stored in the session document, and the messages stored so far.
class SafetyToolsCard : public QWidget, public SessionToolCard
{
    Q_OBJECT

public:
    SafetyToolsCard(SessionToolHost& host, QWidget* parent = nullptr);

    void render(const SessionView& view) override;
    // Sends the selected signal and the note; does nothing when there is neither.
    void send();
    void select(const QString& label);

    // The messages of a document's safety section, keyed so that a new message at the
    // front leaves the keys of the others as they were.
    static std::vector<SafetyMessage> messagesOf(const SessionHubMeta::Entries& safety);

    SessionCard* card() const { return m_card; }
    SignalTileGrid* tileGrid() const { return m_grid; }
    // Null until the first message shows.
    SafetyMessageList* messageList() const { return m_messages; }
    TextLabel* emptyText() const { return m_empty; }

private:
    void showSelection();

    SessionToolHost& m_host;
    SessionCard* m_card = nullptr;
    SignalTileGrid* m_grid = nullptr;
    AppTextField* m_note = nullptr;
    QWidget* m_send = nullptr;
    QBoxLayout* m_column = nullptr;
    SafetyMessageList* m_messages = nullptr;
    TextLabel* m_empty = nullptr;
    SessionHubMeta::Entries m_shown;
    bool m_rendered = false;
};

} // namespace rurevuru

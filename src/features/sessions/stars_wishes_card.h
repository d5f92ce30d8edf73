#pragma once

#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_tool_card.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace rurevuru {

class SessionCard;
class SessionEntryList;
class TextLabel;

// Stars & Wishes: the short retro after play. The user's Star and Wish, shared with the
// table as one reply per author, the replies, and the GM's mark that players were asked.
class StarsWishesCard : public QWidget, public SessionToolCard
{
    Q_OBJECT

public:
    // The author's display name, read at the moment of sharing.
    using AuthorSource = std::function<QString()>;

    StarsWishesCard(SessionToolHost& host, AuthorSource author, QWidget* parent = nullptr);

    void render(const SessionView& view) override;
    void share();
    // "Ask players" and "Remind": marks the session as asked.
    void ask();

    QPushButton* askButton() const { return m_ask; }
    TextLabel* statusText() const { return m_status; }
    SessionEntryList* replyList() const { return m_replies; }
    SessionCard* card() const { return m_card; }

private:
    QWidget* buildBody();

    SessionToolHost& m_host;
    AuthorSource m_author;
    SessionCard* m_card = nullptr;
    QPushButton* m_ask = nullptr;
    TextLabel* m_status = nullptr;
    SessionEntryList* m_replies = nullptr;
    SessionHubMeta::Entries m_shown;
    bool m_rendered = false;
};

} // namespace rurevuru

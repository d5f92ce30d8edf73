#pragma once

#include <QWidget>

namespace rurevuru {

class SessionCard;
class SessionToolHost;

// The session's notes: the summary for the table, the recap, prep notes and the GM's own
// notes, written only by "Save notes".
class SessionNotesCard : public QWidget
{
    Q_OBJECT

public:
    explicit SessionNotesCard(SessionToolHost& host, QWidget* parent = nullptr);

    void save();
    SessionCard* card() const { return m_card; }

private:
    SessionToolHost& m_host;
    SessionCard* m_card = nullptr;
};

} // namespace rurevuru

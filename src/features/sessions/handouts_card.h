#pragma once

#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_tool_card.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace rurevuru {

class AppSupportFolder;
class Clock;
class FileDialogs;
class SessionCard;
class SessionEntryList;
class TextLabel;

// What the handouts card reaches outside the program through.
struct HandoutSeams
{
    // Reached when the user picks, not before: the program hands its dialogs in at start.
    std::function<FileDialogs&()> dialogs;
    const AppSupportFolder& folder;
    const Clock& clock;
};

// Handouts: picked images copied into the program's handouts folder and recorded by name
// and caption. The card never opens a recorded path: documents come from other members.
class HandoutsCard : public QWidget, public SessionToolCard
{
    Q_OBJECT

public:
    static QStringList pickableExtensions();

    HandoutsCard(SessionToolHost& host, HandoutSeams seams, QWidget* parent = nullptr);

    void render(const SessionView& view) override;
    // Picks an image and copies it on a worker; the entry is recorded once the copy is done.
    void upload();
    void remove(int row);

    SessionEntryList* handoutList() const { return m_handouts; }
    TextLabel* emptyText() const { return m_empty; }

signals:
    // A copy settled, recorded or not (for whoever waits on it).
    void uploadSettled(bool recorded);

private:
    void finishUpload(const std::optional<QString>& copy, const QString& name);

    SessionToolHost& m_host;
    HandoutSeams m_seams;
    SessionCard* m_card = nullptr;
    SessionEntryList* m_handouts = nullptr;
    TextLabel* m_empty = nullptr;
    SessionHubMeta::Entries m_shown;
    bool m_rendered = false;
};

} // namespace rurevuru

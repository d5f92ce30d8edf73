#pragma once

#include "data/json/json_util.h"
#include "data/store/models.h"
#include "state/auth_controller.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class AsyncStateView;
class CampaignAccordion;
class DangerZone;
class SessionsCard;
class TextLabel;
struct CampaignHubSection;
namespace campaignHub {
class SheetHeader;
}

// The hub of one campaign (/campaigns/:uuid): header, the sessions card, one collapsible
// card per section and the danger zone. The sections, their bodies and their buttons come
// from the one table of hub sections (campaignHubSections()).
//
// The page keeps the one decoded hub document of the campaign. Every section edit changes
// that document and writes it whole, so edits made before the store has reported the last
// write build on it rather than on an older text. A delivered text that differs from the
// one this page wrote last (a pull, the list's one-shot repair, another page) is taken over
// and handed to the open sections. Every delivery updates the widgets in place: open
// sections stay open with their bodies, and no widget being edited is made again.
class CampaignDetailScreen : public RoutePage
{
    Q_OBJECT

public:
    CampaignDetailScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~CampaignDetailScreen() override;

    QString uuid() const { return m_uuid; }
    const QSet<QString>& openSections() const { return m_open; }
    // The document as this page holds it now.
    const Json& document() const { return m_document; }

    // Opens or closes one section.
    void toggle(const QString& id);
    void expandAll();
    void collapseAll();

    // Stores a section's new value under its key and writes the whole document.
    void storeSection(const std::string& key, Json value);
    // Appends {titleKey: title, extraKey: extraValue} (or "notes": "" without an extra key)
    // to a list, writes the document and opens the list's section.
    void addNamedItem(const std::string& key, const QString& title,
                      const QString& titleKey = QStringLiteral("name"), const QString& extraKey = QString(),
                      const QString& extraValue = QString());
    AsyncStateView* stateView() const { return m_view; }
    TextLabel* notFoundLabel() const;
    campaignHub::SheetHeader* header() const { return m_header; }
    // Where the sessions card goes.
    QWidget* sessionsCardSlot() const { return m_sessionsSlot; }
    // Asking for a section (or the danger zone) makes whatever of the page is still to come.
    CampaignAccordion* accordion(const QString& id);
    DangerZone* dangerZone();
    // Whether every section and the danger zone have been made.
    bool complete() const { return m_danger != nullptr; }
    // Makes the rest of the page now.
    void finishHub();
    bool opening() const override;

private:
    // What the sections are built from, derived at every delivery.
    struct Inputs
    {
        std::vector<CampaignMember> members;
        std::vector<Character> linkedSheets;
        std::vector<Npc> npcs;
        int fullSheetCount = 0;
    };
    // An open section's way to take the latest data.
    using Refresh = std::function<void()>;

    // The section bodies and buttons are built from the hub's own state.
    friend class HubSectionBodies;
    friend class HubSectionActions;

    QWidget* buildHub(QWidget* parent);
    QWidget* sectionTrailing(const CampaignHubSection& section);
    // Makes the next section card at the end of the column; false once none is left.
    bool buildNextSection();
    // Makes the sessions' rows if they wait, then the section cards, a few of either each
    // turn, then the danger zone.
    void buildMore();
    // Lets up to `rows` more of the sessions' rows be made; whether some had been waiting.
    bool releaseSessions(std::size_t rows);
    void closeColumn();
    // Puts the focusable widgets made since the last call after those made before it.
    void chainFocus(QWidget* from);
    void showSubtitle(const CampaignHubSection& section, CampaignAccordion* accordion);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The callback a body writes its section's new value through.
    std::function<void(Json)> storer(const std::string& key);
    // Keeps an open body up to date with the document while it exists.
    template <typename Body> Body* keep(const QString& id, Body* body, std::function<void(Body&)> refresh)
    {
        QPointer<Body> guard(body);
        m_refreshers.insert(id, [guard, refresh] {
            if (guard)
                refresh(*guard);
        });
        return body;
    }
    void render() override;
    void renderHub(const Campaign& campaign);
    void adopt(const Campaign& campaign);
    // The hub document a stored text holds.
    Json decode(const QString& text);
    // Gives a new revision to every key whose value differs between the two documents.
    void markDecoded(const Json& before, const Json& after);
    void deriveInputs();
    void applyOpen();
    void refreshBodies();
    void openSection(const QString& id);
    void save();
    void appendItem(const std::string& key, Json item, const QString& sectionId);
    // After m_document[key] was changed in place: marks the key changed, saves, refreshes.
    void stored(const std::string& key);
    // Adds a stop to the route stored under `key`.
    void addStop(const char* key);
    // Asks for a player name, seats the player and opens the section `sectionId`.
    void addMember(const QString& sectionId);
    // Runs the add-map dialog, appends the new map to the section's list and opens it.
    void addMap(const CampaignHubSection& section);
    void deleteCampaign();
    QString ownerName() const;
    // A number that changes whenever the document's value under `key` was stored, or was
    // decoded different from before: bodies check it and skip a long list nobody touched.
    quint64 revisionOf(const std::string& key) const;

    QString m_uuid;
    WatchMember<StreamValue<std::optional<Campaign>>> m_campaign;
    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    WatchMember<StreamValue<std::vector<Npc>>> m_npcs;
    WatchMember<StreamValue<std::vector<Character>>> m_sheetNpcs;
    WatchMember<StreamValue<std::vector<CampaignMember>>> m_members;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;
    WatchMember<AuthController> m_auth;

    std::optional<Campaign> m_current;
    Json m_document;
    std::optional<QString> m_adoptedText;   // the stored text the document was decoded from
    std::optional<QString> m_writtenText;   // the text this page wrote last
    bool m_saveFailing = false;             // the last save failed and was reported
    quint64 m_revisions = 0;                // the last revision handed out
    quint64 m_decodedRevision = 0;          // when a document was decoded with nothing to compare against
    QHash<QString, quint64> m_keyRevisions; // when each key was last stored
    Inputs m_inputs;
    QSet<QString> m_open;

    AsyncStateView* m_view = nullptr;
    QWidget* m_hub = nullptr;
    campaignHub::SheetHeader* m_header = nullptr;
    QWidget* m_sessionsSlot = nullptr;
    SessionsCard* m_sessionsCard = nullptr;
    QHash<QString, CampaignAccordion*> m_accordions;
    QScrollArea* m_scroll = nullptr;
    QBoxLayout* m_list = nullptr;
    std::size_t m_nextSection = 0;      // the index in campaignHubSections() still to look at
    QWidget* m_lastFocusable = nullptr; // the last widget of the column that takes Tab
    QHash<QString, Refresh> m_refreshers;
    DangerZone* m_danger = nullptr;
    bool m_fillFirst = true; // the first render is still to come
    QFuture<Json> m_decoding; // the first render's document, decoded on a worker
    QString m_decodingText;   // the text it decodes
};

} // namespace rurevuru

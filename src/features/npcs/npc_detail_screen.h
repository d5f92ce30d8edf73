#pragma once

#include "data/json/json_util.h"
#include "data/store/models.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <optional>
#include <string_view>
#include <vector>

class QPushButton;

namespace rurevuru {

class NpcEditForm;
class NpcViewCard;
class PageHeader;
class PinToggleButton;

// The page of /npcs/<uuid>: one lite NPC card, read in the view card or edited in the form
// ("?edit=1"). The page is kept across "?edit=1", so the form keeps its typing; it fills
// once per edit session and takes newer values of the card only in the fields the user has
// not changed since.
class NpcDetailScreen : public RoutePage
{
    Q_OBJECT

public:
    NpcDetailScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~NpcDetailScreen() override;

    // The card's document; an empty object when it cannot be read.
    static Json data(const Npc& npc);
    // A member read as a whole number, else the fallback.
    static int wholeNumber(const Json& document, std::string_view key, int fallback);

    const QString& uuid() const { return m_uuid; }
    bool editMode() const { return m_editMode; }
    bool filled() const { return m_filled; }
    PageHeader* header() const { return m_header; }
    PageHeader* notFoundHeader() const { return m_notFound; }
    // Made after the rest of the page, in a turn of its own, or as the page is first filled.
    NpcViewCard* viewCard() const { return m_viewCard; }
    bool makeNextPart() override;
    // The edit form, made hidden a part a turn once the card has shown (at once for editing).
    NpcEditForm* editForm() const { return m_form; }
    PinToggleButton* pinButton() const { return m_pin; }

    // The form written to the card, then back to the view; nothing while the name is blank.
    void save();

protected:
    void render() override;
    void routeChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCardPage(QWidget* parent);
    QWidget* buildNotFound();
    void renderCard(const Npc& npc, const Json& document);
    void fillForm(const Npc& npc, const Json& document);
    // The whole form, made now where the turns after the first paint have not made it yet.
    NpcEditForm* wholeForm();
    void makeFormPart();
    void makeFormInTurns();
    void startEditing();
    void cancelEditing();
    void archive();
    void togglePin();
    QString cardPath() const;

    QString m_uuid;
    bool m_editMode = false;
    bool m_filled = false;
    // The editing flag of the route last handed in.
    bool m_routeEditing = false;
    // The card and its document as last delivered: what a save builds on.
    std::optional<Npc> m_npc;
    Json m_document;

    WatchMember<StreamValue<std::vector<Npc>>> m_npcs;
    WatchMember<StreamValue<std::vector<Campaign>>> m_campaigns;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;

    QWidget* m_cardPage = nullptr;
    PageHeader* m_header = nullptr;
    PageHeader* m_notFound = nullptr;
    PinToggleButton* m_pin = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_cancel = nullptr;
    NpcViewCard* m_viewCard = nullptr;
    NpcEditForm* m_form = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_all = nullptr;
};

} // namespace rurevuru

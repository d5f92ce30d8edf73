#pragma once

#include "data/store/models.h"
#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_tool_card.h"

#include "widgets/app_select.h"

#include <QWidget>

#include <vector>

namespace rurevuru {

class AppCheckItem;
class CatalogSearchRow;
class SessionCard;
class SessionEntryList;
class TextLabel;

// "Give items & boons": loot and boons handed to a character of the party, recorded in the
// session, with the first catalog search row; the count and the newest six gifts.
class GiftsCard : public QWidget, public SessionToolCard
{
    Q_OBJECT

public:
    static constexpr int kShownGifts = 6;

    explicit GiftsCard(SessionToolHost& host, QWidget* parent = nullptr);

    void render(const SessionView& view) override;
    // Records the gift; nothing without a character or a name.
    void give();

    // The select's options follow the list without a reset while nothing changed, so an open
    // menu stays open.
    static void followOptions(AppSelect* select, const QList<AppSelectOption>& options);
    // "none" (value "") followed by each character, by identifier and name.
    static QList<AppSelectOption> characterOptions(const std::vector<Character>& party, const QString& none);

    AppSelect* characterSelect() const { return m_character; }
    AppSelect* typeSelect() const { return m_type; }
    AppCheckItem* toSheetItem() const { return m_toSheet; }
    CatalogSearchRow* searchRow() const { return m_search; }
    TextLabel* countText() const { return m_count; }
    SessionEntryList* giftList() const { return m_gifts; }

private:
    QWidget* buildBody();
    void showChoices();

    SessionToolHost& m_host;
    SessionCard* m_card = nullptr;
    AppSelect* m_character = nullptr;
    AppSelect* m_type = nullptr;
    AppCheckItem* m_toSheet = nullptr;
    CatalogSearchRow* m_search = nullptr;
    TextLabel* m_count = nullptr;
    SessionEntryList* m_gifts = nullptr;
    // The party as the last draw found it: a gift names its receiver from it.
    std::vector<Character> m_party;
    SessionHubMeta::Entries m_shown;
    bool m_rendered = false;
};

} // namespace rurevuru

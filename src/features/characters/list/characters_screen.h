#pragma once

#include "data/store/models.h"
#include "features/characters/list/character_row_summary.h"
#include "features/characters/list/character_summary_store.h"
#include "features/characters/list/characters_table_delegate.h"
#include "rules/rules.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/live_list_model.h"
#include "ui/route_page.h"
#include "widgets/keyed_row_list.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class ActivityHeatmap;
class AdminEmpty;
class AsyncStateView;
class ListRowView;
class PageHeader;
class RowsInSteps;

namespace characterlist {
class SectionCard;
class SharedSheetLine;
} // namespace characterlist

// The page of /characters: the user's own player characters, favourites first and then the
// latest change, under a year of sheet activity; the sheets others shared with the user; and
// the ways to start a character (the creator, a JSON import, the builder and the guild maps).
// It stays beneath the sheets it opens and catches up when shown again.
class CharactersScreen : public RoutePage
{
    Q_OBJECT

public:
    // At most this many shared sheets are listed; the rest are on the shared page.
    static constexpr int kSharedLines = 8;

    CharactersScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~CharactersScreen() override;

    // Summarises the held list's rows on workers ahead of the page's first show, so that the
    // page, when first opened, finds them ready and shows at once. False while the list it
    // would summarise has not delivered yet; true when it has, or when nothing holds it.
    static bool prepareSummaries(StateContainer& container);
    // Favourites first; among equals the later change first.
    static std::vector<Character> displayOrder(std::vector<Character> characters);
    // The Class cell: the class names joined with " / ", or an em dash.
    static QString classText(const std::vector<ClassLevel>& classes);

    AsyncStateView* stateView() const { return m_view; }
    PageHeader* header() const { return m_header; }
    characterlist::SectionCard* charactersCard() const { return m_card; }
    // Made a couple of turns after the list first shows its rows (or its empty state).
    characterlist::SectionCard* sharedCard() const { return m_sharedCard; }
    ActivityHeatmap* heatmap() const { return m_heatmap; }
    // The table: its header row and the painted rows.
    QWidget* table() const { return m_table; }
    ListRowView* rowsView() const { return m_list; }
    CharactersTableDelegate* rowDelegate() const { return m_delegate; }
    const LiveListModel<CharacterTableRow>& rows() const { return m_model; }
    // Made when the list is first empty; null until then.
    AdminEmpty* emptyState() const { return m_empty; }
    // Whether workers are reading many sheets; the page shows them when they are in.
    bool summarising() const { return m_summaries->cache().busy(); }
    // Whether a long list's first rows are still on their way: its frame shows in the turn
    // that makes the page, the rows are filled in the next one, and the table shows once
    // they are measured (a hundred a turn), as a page made ahead of its visit is made.
    bool fillingRows() const;
    QList<characterlist::SharedSheetLine*> sharedLines() const
    {
        return m_sharedRows ? m_sharedRows->rows() : QList<characterlist::SharedSheetLine*>();
    }
    // Whether a part of the page is still to be made in a later turn.
    bool opening() const override { return m_sharedCard == nullptr; }
    bool drawAhead() override;

    // The page's actions, as its buttons run them.
    void newCharacter();
    void importJson();
    void archive(const Character& character);

protected:
    void render() override;

private:
    void buildBody(QScrollArea* scroll);
    // Made ahead of its visit and not put in its page stack yet.
    bool outOfItsStack() const;
    // The table, or the empty state when there are no rows.
    void showTable();
    QWidget* buildCharactersCard(QWidget* parent);
    void makeEmptyState();
    void makeSharedCard();
    // The characters card's last control in Tab's order.
    QWidget* lastCardStop() const;
    // Puts the shared sheets and View all after it.
    void chainShared();
    void renderData(const std::vector<const Character*>& sorted);
    void renderRows(const std::vector<const Character*>& sorted);
    void renderHeatmap();
    void renderShared();
    void rowButtonClicked(const QString& uuid, int button);
    const Character* latest(const QString& uuid) const;
    void toggleFavorite(const Character& character);
    void togglePin(const QString& uuid);
    void openSheet(const QString& uuid);

    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;
    WatchMember<StreamValue<std::vector<SharedItem>>> m_shared;

    AsyncStateView* m_view = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    bool m_sharedQueued = false;
    QWidget* m_lastEmptyStop = nullptr;
    bool m_sharedChained = false;
    // Until the turn that made the page is over.
    bool m_madeThisTurn = true;
    bool m_renderQueued = false;
    PageHeader* m_header = nullptr;
    characterlist::SectionCard* m_card = nullptr;
    characterlist::SectionCard* m_sharedCard = nullptr;
    ActivityHeatmap* m_heatmap = nullptr;
    QWidget* m_table = nullptr;
    ListRowView* m_list = nullptr;
    CharactersTableDelegate* m_delegate = nullptr;
    AdminEmpty* m_empty = nullptr;
    QWidget* m_sharedEmpty = nullptr;
    QPushButton* m_viewAll = nullptr;
    LiveListModel<CharacterTableRow> m_model;
    std::unique_ptr<KeyedRowList<SharedItem, characterlist::SharedSheetLine>> m_sharedRows;
    // Each listed character's row texts and edit dates, by uuid, and the day counts of
    // the heat map; kept beyond this page.
    CharacterSummaryStore* m_summaries = nullptr;
    // The store's day counts and the day the heat map shows, as last drawn.
    std::optional<quint64> m_daysShown;
    QDate m_heatmapToday;
    RowsInSteps* m_steps = nullptr;
};

} // namespace rurevuru

#pragma once

#include "data/models.h"
#include "features/characters/list/characters_table_delegate.h"
#include "rules/rules.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/live_list_model.h"
#include "ui/route_page.h"
#include "widgets/keyed_row_list.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class ActivityHeatmap;
class AdminEmpty;
class AsyncStateView;
class ListRowView;
class PageHeader;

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

    // Favourites first; among equals the later change first.
    static std::vector<Character> displayOrder(std::vector<Character> characters);
    // The Class cell: the class names joined with " / ", or an em dash.
    static QString classText(const std::vector<ClassLevel>& classes);

    AsyncStateView* stateView() const { return m_view; }
    PageHeader* header() const { return m_header; }
    characterlist::SectionCard* charactersCard() const { return m_card; }
    characterlist::SectionCard* sharedCard() const { return m_sharedCard; }
    ActivityHeatmap* heatmap() const { return m_heatmap; }
    // The table: its header row and the painted rows.
    QWidget* table() const { return m_table; }
    ListRowView* rowsView() const { return m_list; }
    CharactersTableDelegate* rowDelegate() const { return m_delegate; }
    const LiveListModel<CharacterTableRow>& rows() const { return m_model; }
    AdminEmpty* emptyState() const { return m_empty; }
    QList<characterlist::SharedSheetLine*> sharedLines() const { return m_sharedRows->rows(); }

    // The page's actions, as its buttons run them.
    void newCharacter();
    void importJson();
    void archive(const Character& character);

protected:
    void render() override;

private:
    // What a row and the heat map need of one character, worked out once per sheet text and
    // row times, so that a delivery decodes only the sheets that changed.
    struct Memo
    {
        QString sheetJson;
        bool sheetKnown = false;
        QString race;
        QString classes;
        QString level;
        QString background;
        QList<QDateTime> changelogDates;
        bool timesKnown = false;
        Timestamp createdAt;
        Timestamp updatedAt;
        QList<QDateTime> rowDates;
        QString updatedText;
    };

    QWidget* buildBody();
    QWidget* buildCharactersCard();
    QWidget* buildSharedCard();
    void renderData(const std::vector<Character>& characters);
    void renderRows(const std::vector<const Character*>& sorted);
    void renderHeatmap(const std::vector<const Character*>& sorted);
    void renderShared();
    const Memo& memoFor(const Character& character);
    void rowButtonClicked(const QString& uuid, int button);
    const Character* latest(const QString& uuid) const;
    void toggleFavorite(const Character& character);
    void togglePin(const QString& uuid);
    void openSheet(const QString& uuid);

    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;
    WatchMember<StreamValue<std::vector<SharedItem>>> m_shared;

    AsyncStateView* m_view = nullptr;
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
    QHash<QString, Memo> m_memos;
    QList<QDateTime> m_heatmapDates;
    QDate m_heatmapToday;
};

} // namespace rurevuru

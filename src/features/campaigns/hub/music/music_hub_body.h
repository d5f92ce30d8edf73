#pragma once

#include "data/json/json_util.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace rurevuru {

class AppTextField;
class MusicPlayerFactory;
class PlaylistCard;
class StateContainer;
class TextLabel;

// The hub's music section: a form that adds a service link as a playlist, and one card per
// stored playlist that opens, edits, removes and plays it. Every change hands the whole new
// list to onChanged; the list shown is the one given back through setItems.
class MusicHubBody : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    // addedBy is the name written into new entries.
    MusicHubBody(StateContainer& container, const Json& items, Changed onChanged, QString addedBy,
                 QWidget* parent = nullptr);
    ~MusicHubBody() override;

    void setItems(const Json& items);
    // Without an index adds from the add form; with one, saves the edit form over that entry.
    void submit(std::optional<int> index = std::nullopt);
    // Asks, then removes the entry at the position.
    void remove(int position);
    void edit(int position);
    void cancelEdit();

    std::optional<int> editingIndex() const { return m_editingIndex; }
    QString error() const { return m_error; }
    QList<PlaylistCard*> cards() const { return m_rows->rows(); }
    AppTextField* labelField() const { return m_label; }
    AppTextField* linkField() const { return m_link; }

private:
    // An entry as a row: its player's address (or stored link) and how many same ones came
    // before it, so that a card keeps its player while entries around it come and go.
    struct KeyedEntry
    {
        QString key;
        Json item;
        friend bool operator==(const KeyedEntry&, const KeyedEntry&) = default;
    };

    void removeAt(int position);
    // Leaves edit mode and clears the edit form; the error stays.
    void endEdit();
    void open(const Json& item);
    void setError(const QString& error);
    void showEditing();
    int positionOf(PlaylistCard* card) const;
    PlaylistCard* editingCard() const;
    PlaylistCard* makeCard(const Json& item);

    StateContainer& m_container;
    MusicPlayerFactory& m_players;
    Json m_items;
    Changed m_onChanged;
    QString m_addedBy;
    std::optional<int> m_editingIndex;
    QString m_error;
    AppTextField* m_label;
    AppTextField* m_link;
    QWidget* m_errorSlot;
    TextLabel* m_errorText;
    TextLabel* m_empty;
    QVBoxLayout* m_cardColumn;
    std::unique_ptr<KeyedRowList<KeyedEntry, PlaylistCard>> m_rows;
};

} // namespace rurevuru

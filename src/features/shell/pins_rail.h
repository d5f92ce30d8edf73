#pragma once

#include "features/shell/pin_view.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class PinRow;
class PinsTimerBlock;
class RenderScheduler;
class StateContainer;
class TextLabel;

// The right-hand column of pinned items, 264 wide, in the sidebar colours with a border on
// its left: the header with the count, the pins in the user's order (reordered by their
// handles), and the table timer below. Rows are kept per pin and updated in place, once
// per event-loop turn however many lists delivered; the timer's tick touches only the
// timer block.
class PinsRail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 264;
    static constexpr int kHeaderHeight = 64;
    // Reads the lists the rail watches, so that their first reads are done before a rail is
    // made, in turns of their own for the store's queries: part 0 the characters, the
    // longest, and part 3 the sessions, each read ahead a piece a call (false while pieces
    // are left), parts 1 and 2 the others, with the counts the sidebar shows.
    static constexpr int kListParts = 4;
    static constexpr int kCharactersAheadRows = 125;
    static constexpr int kSessionsAheadRows = 250;
    static bool readLists(StateContainer& container, int part);

    // With `timerLater` the table timer below the pins is left to addTimer(), so that a rail
    // made out of sight is made in two turns.
    explicit PinsRail(StateContainer& container, QWidget* parent = nullptr, bool timerLater = false);
    ~PinsRail() override;

    // Adds the table timer below the pins; false when it was there already.
    bool addTimer();

    PinView view(const EntityPin& pin);
    bool isActive(const EntityPin& pin, const QString& path) const { return isPinActive(pin, path); }
    void openPin(const PinView& view);
    // The rows shown, in order.
    QList<PinRow*> rows() const;
    // How many times the rows were brought up to date.
    int refreshCount() const { return m_refreshCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    // Follows a change of page: only the current mark moves.
    void markCurrent();
    PinLists lists();
    PinRow* makeRow(std::int64_t id);
    void unpin(const EntityPin& pin);
    void startDrag(std::int64_t id, QPoint global);
    void moveDrag(QPoint global);
    void drop(QPoint global);
    int gapAt(QPoint global) const;

    StateContainer& m_container;
    // What one row shows: the pin's texts and whether its page is the one on screen.
    struct ShownPin
    {
        std::int64_t id = 0;
        PinView view;
        bool active = false;
        bool operator==(const ShownPin&) const = default;
    };

    std::vector<EntityPin> m_pins;
    // What the rows show, as the latest refresh made it.
    std::vector<ShownPin> m_shown;
    TextLabel* m_count;
    TextLabel* m_empty;
    TextLabel* m_hint;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    std::unique_ptr<KeyedRowList<ShownPin, PinRow>> m_rows;
    QVBoxLayout* m_column;
    PinsTimerBlock* m_timer = nullptr;
    RenderScheduler* m_renders;
    int m_refreshCount = 0;

    struct DragState
    {
        int from = -1;
        PinRow* row = nullptr;
        int grabOffset = 0;
    } m_drag;
};

} // namespace rurevuru

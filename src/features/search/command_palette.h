#pragma once

#include "features/search/catalog_text_cache.h"
#include "features/search/palette_search.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class ControllerTimer;
class OverlayLayer;
class ResultRow;
class StateContainer;
class TextLabel;
class TimerSource;

// The search dialog: a field, and below it the ranked results over the user's characters,
// campaigns, NPCs, contacts and the whole reference catalog, searched in memory. The
// results follow the typed text 120 ms after the last change, and are computed again only
// when that text or one of the lists changes.
class CommandPalette : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 576;
    static constexpr int kHeight = 512;
    static constexpr int kDebounceMs = 120;

    CommandPalette(StateContainer& container, TimerSource& timers, QWidget* parent = nullptr);
    ~CommandPalette() override;

    const QString& query() const { return m_query; }
    const QString& debouncedQuery() const { return m_debouncedQuery; }
    int selected() const { return m_selected; }
    QLineEdit* field() const { return m_field; }

    // The results for the delayed query over the lists as they are now.
    const std::vector<Hit>& hits();
    // How many times the results were computed (not taken from the cache).
    int computeCount() const { return m_computeCount; }

    // Closes the palette, then goes to the hit's route.
    void open(const Hit& hit);
    // Up, Down and Enter over the results; true when the key was handled.
    bool onKey(const QKeyEvent& event);
    // Empties the field and shows the pages offered while nothing is typed, the first selected,
    // as a palette just made does.
    void reset();

    static QString emptyMessage(const QString& query);

signals:
    // The palette asks its layer to close.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onQueryChanged(const QString& text);
    void listsChanged(int list);
    void refresh();
    void showSelection();
    void select(int index);
    PaletteLists lists();
    // Reads the catalog documents into the text cache a slice at a time from the event loop,
    // so that the first query needing them does not parse them all at once.
    void scheduleWarmUp();
    void warmUpSlice();

    StateContainer& m_container;
    std::unique_ptr<ControllerTimer> m_debounce;
    QString m_query;
    QString m_debouncedQuery;
    int m_selected = 0;

    std::array<int, 5> m_revisions{};
    struct CacheKey
    {
        QString query;
        std::array<int, 5> revisions;
        bool operator==(const CacheKey&) const = default;
    };
    std::optional<CacheKey> m_cachedFor;
    std::vector<Hit> m_hits;
    CatalogTextCache m_catalogTexts;
    int m_computeCount = 0;
    std::size_t m_warmNext = 0;
    bool m_warmScheduled = false;

    QLineEdit* m_field;
    TextLabel* m_empty;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rowsLayout;
    std::vector<ResultRow*> m_rows;
};

// Shows the palette over the window of context, on the scrim barrier; a click on the
// barrier, Escape or "Esc" closes it. onClosed runs once it has closed, unless context is
// gone by then. The palette made ahead for that window is shown when there is one, empty as
// a new one. Callers go through AppShellState::openCommandPalette, which keeps it single.
OverlayLayer* showCommandPalette(StateContainer& container, QWidget* context, std::function<void()> onClosed);

// Makes the palette of context's window ahead, hidden and styled, for showCommandPalette to
// show, in the turns after this one: the lists it searches are read in one, the palette made in
// the next and styled in the one after. It is kept, closed, between openings, for as long as
// context lives. Nothing when one is made or being made.
void prepareCommandPalette(StateContainer& container, QWidget* context);

} // namespace rurevuru

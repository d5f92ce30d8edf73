#pragma once

#include <QList>
#include <QObject>

#include <cstddef>
#include <functional>

namespace rurevuru {

class TableRowDelegate;

// A long list's first fill in the steps a page made ahead of its visit is made, however the
// page is opened: its frame in the turn that makes it, its rows in the next (`refill`), and
// its tables, hidden meanwhile, once their rows are measured a hundred a turn (`show`).
class RowsInSteps : public QObject
{
    Q_OBJECT

public:
    // `refill` renders the rows again; `show` shows the tables (or their empty states).
    // `rowsWithTheFrame`: past this many rows the first fill waits (rows dearer to work out
    // than most wait sooner).
    RowsInSteps(QObject* parent, std::function<void()> refill, std::function<void()> show,
                std::size_t rowsWithTheFrame = kRowsWithTheFrame);

    // A table whose rows are measured before the tables show.
    void follow(TableRowDelegate* delegate);
    // Past this many rows, the first fill waits for the turn after the frame's.
    static constexpr std::size_t kRowsWithTheFrame = 100;
    // Whether the rows (`count` in all) wait for a later turn; the page keeps its tables
    // and empty states hidden while they do.
    bool rowsWait(std::size_t count);
    // Called once the rows are filled: whether the tables may show now; when not, `show`
    // runs once every followed table has measured its rows.
    bool tablesShow();
    // Whether the first rows are still on their way.
    bool filling() const { return m_step != Step::before && m_step != Step::done; }

private:
    enum class Step { before, held, filling, measuring, done };

    bool measured() const;

    std::function<void()> m_refill;
    std::function<void()> m_show;
    QList<TableRowDelegate*> m_delegates;
    std::size_t m_rowsWithTheFrame;
    Step m_step = Step::before;
};

} // namespace rurevuru

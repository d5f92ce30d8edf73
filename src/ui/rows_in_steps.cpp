#include "ui/rows_in_steps.h"

#include "ui/table_row_delegate.h"

#include <QTimer>

#include <algorithm>

namespace rurevuru {

RowsInSteps::RowsInSteps(QObject* parent, std::function<void()> refill, std::function<void()> show,
                         std::size_t rowsWithTheFrame)
    : QObject(parent), m_refill(std::move(refill)), m_show(std::move(show)),
      m_rowsWithTheFrame(rowsWithTheFrame)
{}

void RowsInSteps::follow(TableRowDelegate* delegate)
{
    m_delegates.append(delegate);
    connect(delegate, &TableRowDelegate::measuredAhead, this, [this] {
        if (m_step != Step::measuring || !measured())
            return;
        m_step = Step::done;
        m_show();
    });
}

bool RowsInSteps::measured() const
{
    return std::all_of(m_delegates.begin(), m_delegates.end(),
                       [](const TableRowDelegate* delegate) { return delegate->rowsMeasured(); });
}

bool RowsInSteps::rowsWait(std::size_t count)
{
    switch (m_step) {
    case Step::before:
        if (count <= m_rowsWithTheFrame) {
            m_step = Step::done;
            return false;
        }
        // The frame now, the rows a turn later, shown or not: a page made ahead fills them
        // off screen, a page opened before that keeps the click's turn to its frame.
        m_step = Step::held;
        QTimer::singleShot(0, this, [this] {
            m_step = Step::filling;
            m_refill();
        });
        return true;
    case Step::held:
        return true;
    case Step::filling:
    case Step::measuring:
    case Step::done:
        return false;
    }
    return false;
}

bool RowsInSteps::tablesShow()
{
    if (m_step == Step::filling)
        m_step = Step::measuring;
    // The hidden tables measure their rows a hundred a turn and show once they are measured.
    if (m_step == Step::measuring) {
        if (!measured())
            return false;
        m_step = Step::done;
    }
    return true;
}

} // namespace rurevuru

#include "moc_rows_in_steps.cpp"

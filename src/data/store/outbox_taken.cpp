/*
 * Numbers every row added, so a window is just the row number at which it opened. `open` must come
 * before the rows it should see reach `add`; `since` reads them, and `close` comes last because it
 * lets rows go.
 */
#include "data/store/outbox_taken.h"

#include <algorithm>

namespace rurevuru {

OutboxTaken::Window OutboxTaken::open()
{
    const std::lock_guard lock(m_mutex);
    const Window window = m_nextWindow++;
    m_open.emplace(window, m_first + m_rows.size());
    return window;
}

void OutboxTaken::close(Window window)
{
    const std::lock_guard lock(m_mutex);
    m_open.erase(window);
    // Rows older than every open window are needed by none of them.
    std::uint64_t needed = m_first + m_rows.size();
    for (const auto& [open, from] : m_open)
        needed = std::min(needed, from);
    // With windows starting at rows 3 and 7, closing the first drops rows 3 to 6.
    while (m_first < needed && !m_rows.empty()) {
        m_rows.pop_front();
        ++m_first;
    }
}

bool OutboxTaken::anyOpen() const
{
    const std::lock_guard lock(m_mutex);
    return !m_open.empty();
}

void OutboxTaken::add(std::vector<TakenRow> rows)
{
    const std::lock_guard lock(m_mutex);
    if (m_open.empty()) {
        // Numbering moves on even for rows that are not kept.
        m_first += m_rows.size() + rows.size();
        m_rows.clear();
        return;
    }
    for (TakenRow& row : rows)
        m_rows.push_back(std::move(row));
}

std::vector<TakenRow> OutboxTaken::since(Window window) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_open.find(window);
    if (found == m_open.end())
        return {};
    const std::uint64_t from = std::max(found->second, m_first);
    return {m_rows.begin() + std::ptrdiff_t(from - m_first), m_rows.end()};
}

} // namespace rurevuru

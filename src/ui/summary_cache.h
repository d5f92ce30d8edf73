#pragma once

#include "data/store/futures.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rurevuru {

// Whether two texts are the same, telling at once a string shared by both (a row built from
// a summary shares the summary's strings).
inline bool sameText(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    // Of equal lengths: a byte compare reads a sheet of kilobytes several times quicker
    // than a compare by characters.
    return std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0;
}

// What a long list shows of each record, worked out once per record version, so that a
// delivery of thousands of rows decodes only the rows that changed. A few changed records
// are summarised at once; many (the first delivery, a pull that rewrote everything) are
// summarised on worker threads while the interface thread goes on, and the page is told
// when they are in (it renders again, and the next `update` takes them).
//
//   SummaryCache<Npc, LiteSummary> m_summaries{this, {.key = ..., .same = ..., .summarize = ...},
//                                             [this] { requestRender(); }};
//   if (!m_summaries.update(shown))
//       return; // a batch is on its way; render runs again when it lands
//   row.text = m_summaries.at(npc.uuid).text;
template <typename Input, typename Summary> class SummaryCache
{
public:
    struct Recipe
    {
        std::function<QString(const Input&)> key;
        // Whether a summary made from `from` still holds for `now`.
        std::function<bool(const Input& from, const Input& now)> same;
        // Pure and safe on any thread (it runs on workers); it throws nothing.
        std::function<Summary(const Input&)> summarize;
        // On the interface thread, in `update` or as a batch lands: a key's summary came
        // (before is null), changed, or went (after is null).
        std::function<void(const Summary* before, const Summary* after)> changed = {};
    };

    // Up to this many records are summarised on the interface thread when asked.
    static constexpr std::size_t kInline = 64;
    // A worker takes at least this many records.
    static constexpr std::size_t kChunk = 256;

    // `arrived` runs on the interface thread once a worker batch is in; never after
    // `context` is gone.
    SummaryCache(QObject* context, Recipe recipe, std::function<void()> arrived)
        : m_context(context), m_recipe(std::move(recipe)), m_arrived(std::move(arrived))
    {}

    // Brings the summaries up to date with `inputs` (a range of Input or of const Input*),
    // forgetting keys that are not among them. True when every input has its summary;
    // false while many are being summarised on workers (`arrived` follows). A record at
    // the position its key had in the last update is found without a lookup, so a list
    // delivered again in the same order costs one comparison per record.
    template <typename Range> bool update(const Range& inputs)
    {
        m_upToDate = {};
        ++m_generation;
        std::size_t stamped = 0;
        std::vector<const Input*> stale;
        std::vector<std::size_t> stalePositions;
        std::vector<Entry*> order;
        std::size_t shift = 0; // unsigned: wraps for a row found above its old place
        if constexpr (requires { std::size(inputs); })
            order.reserve(std::size(inputs));
        for (const auto& entry : inputs) {
            const Input& input = deref(entry);
            const std::size_t position = order.size();
            QString key = m_recipe.key(input);
            Entry* found = orderedAt(position);
            if (!found || found->key != key)
                found = orderedAt(position + shift);
            if (!found || found->key != key) {
                const auto at = m_entries.find(key);
                found = at == m_entries.end() ? nullptr : &at->second;
                // Rows after one that moved stand one place off: they are found there.
                if (found && found->position < m_order.size())
                    shift = found->position - position;
            }
            if (!found) {
                stale.push_back(&input);
                stalePositions.push_back(position);
            } else if (found->generation != m_generation) { // a repeated key keeps its first record
                if (!m_recipe.same(found->input, input)) {
                    stale.push_back(&input);
                    stalePositions.push_back(position);
                } else {
                    // The list read again holds its own copy of every text: the entry takes
                    // it, so the copy it was made from goes, and the next walk finds the
                    // very same strings (compared without reading them).
                    found->input = input;
                }
                found->generation = m_generation;
                ++stamped;
            }
            order.push_back(found);
        }
        if (stale.size() > kInline && !m_inlineOnly) {
            // The records found keep their places; the batch's are looked up when it lands.
            for (const std::size_t position : stalePositions)
                order[position] = nullptr;
            keepOrder(std::move(order));
            if (!m_busy)
                startBatch(stale, std::move(stalePositions));
            return false;
        }
        for (std::size_t i = 0; i < stale.size(); ++i) {
            const Input& input = *stale[i];
            QString key = m_recipe.key(input);
            const auto at = m_entries.find(key);
            if (at != m_entries.end() && at->second.generation == m_generation &&
                order[stalePositions[i]] != &at->second) {
                // A repeated key, summarised already for its first record.
                order[stalePositions[i]] = &at->second;
                continue;
            }
            Entry& entry = take(std::move(key), input, m_recipe.summarize(input));
            if (entry.generation != m_generation) {
                entry.generation = m_generation;
                ++stamped;
            }
            order[stalePositions[i]] = &entry;
        }
        if (m_entries.size() > stamped) {
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (it->second.generation == m_generation) {
                    ++it;
                    continue;
                }
                if (m_recipe.changed)
                    m_recipe.changed(&it->second.summary, nullptr);
                it = m_entries.erase(it);
            }
        }
        keepOrder(std::move(order));
        return true;
    }

    // As `update`, for a list that `source` delivered as its `delivery`-th result: when the
    // cache was last brought up to date with that very result, in the same order, and
    // nothing landed or was forgotten since, it is taken as it is, without a walk over its
    // records (a page shown again over a list that has not changed). The caller keeps to one
    // order per cache.
    template <typename Range> bool update(const void* source, quint64 delivery, const Range& inputs)
    {
        const Delivery current{source, delivery, m_generation};
        if (source && m_upToDate == current)
            return true;
        if (!update(inputs))
            return false;
        m_upToDate = {source, delivery, m_generation};
        return true;
    }

    // The summary of a key of the last update that returned true.
    const Summary& at(const QString& key) const { return m_entries.find(key)->second.summary; }
    // The summary of the record at `position` of the last update that returned true.
    const Summary& atPosition(std::size_t position) const { return m_order[position]->summary; }
    const Summary* find(const QString& key) const
    {
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it->second.summary;
    }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // Forgets every summary (each goes through `changed`). A batch on its way is dropped
    // when it lands: it was made from a list nobody holds now (another account's, after a
    // sign-out); `arrived` still runs, so that a page waiting for it updates again.
    void clear()
    {
        ++m_clears;
        if (m_recipe.changed) {
            for (const auto& [key, entry] : m_entries)
                m_recipe.changed(&entry.summary, nullptr);
        }
        m_entries.clear();
        m_order.clear();
        m_upToDate = {};
    }
    // Whether workers are summarising a batch.
    bool busy() const { return m_busy; }

private:
    struct Entry
    {
        QString key;
        Input input;
        Summary summary;
        quint64 generation = 0;
        // Where the entry stood in the last update's order.
        std::size_t position = std::size_t(-1);
    };
    struct KeyHash
    {
        std::size_t operator()(const QString& key) const noexcept { return qHash(key); }
    };
    // Node based: an entry stays where it is while others come and go, so the last
    // update's order can point at its entries.
    using Entries = std::unordered_map<QString, Entry, KeyHash>;
    // What one worker summarised.
    using Batch = std::shared_ptr<std::vector<Entry>>;

    static const Input& deref(const Input& input) { return input; }
    static const Input& deref(const Input* input) { return *input; }

    Entry* orderedAt(std::size_t position) const
    {
        return position < m_order.size() ? m_order[position] : nullptr;
    }

    void keepOrder(std::vector<Entry*>&& order)
    {
        m_order = std::move(order);
        for (std::size_t position = 0; position < m_order.size(); ++position) {
            if (m_order[position] != nullptr)
                m_order[position]->position = position;
        }
    }

    // Puts a new summary in, in place of the key's earlier one.
    template <typename In> Entry& take(QString&& key, In&& input, Summary&& summary)
    {
        const auto at = m_entries.find(key);
        if (at == m_entries.end()) {
            Entry& entry =
                m_entries.try_emplace(key, Entry{key, std::forward<In>(input), std::move(summary), 0})
                    .first->second;
            if (m_recipe.changed)
                m_recipe.changed(nullptr, &entry.summary);
            return entry;
        }
        Entry& entry = at->second;
        if (m_recipe.changed)
            m_recipe.changed(&entry.summary, &summary);
        entry.input = std::forward<In>(input);
        entry.summary = std::move(summary);
        return entry;
    }

    // `positions`: where each stale record stands in the update that started the batch.
    void startBatch(const std::vector<const Input*>& stale, std::vector<std::size_t> positions)
    {
        // Copies: the worker must not read a list the interface thread replaces.
        const std::size_t workers = std::size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
        const std::size_t chunk = std::max(kChunk, (stale.size() + workers - 1) / workers);
        QList<std::vector<Input>> chunks;
        for (std::size_t first = 0; first < stale.size(); first += chunk) {
            std::vector<Input> part;
            for (std::size_t i = first; i < std::min(stale.size(), first + chunk); ++i)
                part.push_back(*stale[i]);
            chunks.append(std::move(part));
        }
        m_busy = true;
        const auto summarize = m_recipe.summarize;
        const auto key = m_recipe.key;
        QFuture<Batch> future =
            QtConcurrent::mapped(std::move(chunks), [summarize, key](const std::vector<Input>& part) {
                auto done = std::make_shared<std::vector<Entry>>();
                done->reserve(part.size());
                for (const Input& input : part)
                    done->push_back(Entry{key(input), input, summarize(input), 0});
                return done;
            });
        const quint64 started = m_generation;
        const quint64 clears = m_clears;
        futures::onSettled(future, m_context,
                           [this, started, clears, positions = std::move(positions)](QFuture<Batch> settled) {
                               m_busy = false;
                               // One started before the last clear was made from a list
                               // nobody holds now: it is dropped.
                               if (clears == m_clears)
                                   land(settled, started, positions);
                               if (m_arrived)
                                   m_arrived();
                           });
    }

    void land(const QFuture<Batch>& settled, quint64 started, const std::vector<std::size_t>& positions)
    {
        try {
            const QList<Batch> parts = settled.results();
            std::size_t landing = 0;
            for (const Batch& part : parts)
                landing += part->size();
            m_entries.reserve(m_entries.size() + landing);
            // With no update since the batch started, its records still stand where they
            // stood: the next update of the same list finds them there, not by key.
            const bool inPlace = m_generation == started && landing == positions.size();
            m_upToDate = {};
            // Not stamped: the next update keeps those its records still match.
            ++m_generation;
            std::size_t landed = 0;
            for (const Batch& part : parts) {
                for (Entry& entry : *part) {
                    Entry& taken =
                        take(std::move(entry.key), std::move(entry.input), std::move(entry.summary));
                    if (inPlace && positions[landed] < m_order.size()) {
                        m_order[positions[landed]] = &taken;
                        taken.position = positions[landed];
                    }
                    ++landed;
                }
            }
        } catch (...) {
            // A batch that failed is not tried again on workers: the next update
            // summarises here, however many there are.
            m_inlineOnly = true;
        }
    }

    QObject* m_context;
    Recipe m_recipe;
    std::function<void()> m_arrived;
    Entries m_entries;
    // The entry of each record of the last update, by position (null for one that was
    // being summarised on workers then).
    std::vector<Entry*> m_order;
    quint64 m_generation = 0;
    // How many times the cache was cleared: a batch started before the last clear is dropped.
    quint64 m_clears = 0;
    // The list result the cache was last brought up to date with, whole.
    struct Delivery
    {
        const void* source = nullptr;
        quint64 delivery = 0;
        quint64 generation = 0;
        bool operator==(const Delivery&) const = default;
    };
    Delivery m_upToDate;
    bool m_busy = false;
    bool m_inlineOnly = false;
};

} // namespace rurevuru

#pragma once

#include "data/futures.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rurevuru {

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
    // false while many are being summarised on workers (`arrived` follows).
    template <typename Range> bool update(const Range& inputs)
    {
        ++m_generation;
        qsizetype stamped = 0;
        std::vector<const Input*> stale;
        for (const auto& entry : inputs) {
            const Input& input = deref(entry);
            const auto at = m_entries.find(m_recipe.key(input));
            if (at == m_entries.end()) {
                stale.push_back(&input);
            } else if (at->generation != m_generation) { // a repeated key keeps its first record
                if (!m_recipe.same(at->input, input))
                    stale.push_back(&input);
                at->generation = m_generation;
                ++stamped;
            }
        }
        if (stale.size() > kInline && !m_inlineOnly) {
            if (!m_busy)
                startBatch(stale);
            return false;
        }
        QSet<QString> done;
        for (const Input* input : stale) {
            const QString key = m_recipe.key(*input);
            if (done.contains(key))
                continue;
            done.insert(key);
            Entry& entry = take(Entry{*input, m_recipe.summarize(*input), 0});
            if (entry.generation != m_generation) {
                entry.generation = m_generation;
                ++stamped;
            }
        }
        if (m_entries.size() > stamped) {
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (it->generation == m_generation) {
                    ++it;
                    continue;
                }
                if (m_recipe.changed)
                    m_recipe.changed(&it->summary, nullptr);
                it = m_entries.erase(it);
            }
        }
        return true;
    }

    // The summary of a key of the last update that returned true.
    const Summary& at(const QString& key) const { return m_entries.find(key)->summary; }
    const Summary* find(const QString& key) const
    {
        const auto it = m_entries.constFind(key);
        return it == m_entries.constEnd() ? nullptr : &it->summary;
    }
    qsizetype size() const { return m_entries.size(); }
    // Whether workers are summarising a batch.
    bool busy() const { return m_busy; }

private:
    struct Entry
    {
        Input input;
        Summary summary;
        quint64 generation = 0;
    };
    using Entries = QHash<QString, Entry>;

    static const Input& deref(const Input& input) { return input; }
    static const Input& deref(const Input* input) { return *input; }

    // Puts a new summary in, in place of the key's earlier one.
    Entry& take(Entry&& next)
    {
        const QString key = m_recipe.key(next.input);
        const auto at = m_entries.find(key);
        if (at == m_entries.end()) {
            Entry& entry = *m_entries.insert(key, std::move(next));
            if (m_recipe.changed)
                m_recipe.changed(nullptr, &entry.summary);
            return entry;
        }
        if (m_recipe.changed)
            m_recipe.changed(&at->summary, &next.summary);
        at->input = std::move(next.input);
        at->summary = std::move(next.summary);
        return *at;
    }

    void startBatch(const std::vector<const Input*>& stale)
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
        using Batch = std::shared_ptr<std::vector<Entry>>;
        QFuture<Batch> future =
            QtConcurrent::mapped(std::move(chunks), [summarize](const std::vector<Input>& part) {
                auto done = std::make_shared<std::vector<Entry>>();
                done->reserve(part.size());
                for (const Input& input : part)
                    done->push_back(Entry{input, summarize(input), 0});
                return done;
            });
        futures::onSettled(future, m_context, [this](QFuture<Batch> settled) {
            m_busy = false;
            try {
                const QList<Batch> parts = settled.results();
                for (const Batch& part : parts) {
                    m_entries.reserve(m_entries.size() + qsizetype(part->size()));
                    // Not stamped: the next update keeps those its records still match.
                    ++m_generation;
                    for (Entry& entry : *part)
                        take(std::move(entry));
                }
            } catch (...) {
                // A batch that failed is not tried again on workers: the next update
                // summarises here, however many there are.
                m_inlineOnly = true;
            }
            if (m_arrived)
                m_arrived();
        });
    }

    QObject* m_context;
    Recipe m_recipe;
    std::function<void()> m_arrived;
    Entries m_entries;
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_inlineOnly = false;
};

} // namespace rurevuru

#pragma once

#include "data/store/store_change.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace rurevuru {

class AppDatabase;

// A query that runs again after the changes the store announces to the tables it reads.
// It declares those tables when it is made (the clock too, when its result depends on the
// time it runs). It does nothing until `start`; then it runs its loader at once and once
// more for every delivered change to one of its tables or to anything, emitting
// `resultReady` each time, also when the result is the same as before. A change to other
// tables runs nothing and delivers nothing. A loader that throws ends the query: `failed`
// carries the message, then `finished`. Closing the store ends it with `finished` alone.
// `stop` (or destroying the query) ends it silently. Slots must not delete the query
// directly; use deleteLater.
//
// A query may also bring its last result up to date from the changes announced since it
// last ran, when every one of them to its tables names the row it wrote and the values it
// set (see `StoreChange`); it reads the store again whenever it cannot tell.
class LiveQueryBase : public QObject
{
    Q_OBJECT

public:
    ~LiveQueryBase() override;

    void start();
    void stop();

    // The tables the query reads.
    StoreTables tables() const { return m_tables; }
    bool isStarted() const { return m_started; }
    bool isActive() const { return m_started && !m_ended; }
    // Results delivered so far.
    int resultCount() const { return m_resultCount; }
    // The failure that ended the query, if one did.
    std::exception_ptr error() const { return m_error; }
    QString errorMessage() const { return m_errorMessage; }

signals:
    void resultReady();
    void failed(const QString& message);
    void finished();

protected:
    LiveQueryBase(AppDatabase& db, StoreTables tables);
    // Runs the loader and keeps its result; may throw.
    virtual void load() = 0;
    // Brings the last result up to date with these changes to its tables, each naming the
    // row it wrote; false when it cannot, and the loader runs instead. May throw.
    virtual bool refresh(const StoreChanges&) { return false; }

private:
    void onChanged();
    void run();
    // Whether the last result was brought up to date without reading the store.
    bool refreshed();
    void end(bool emitFinished);

    QPointer<AppDatabase> m_db;
    StoreTables m_tables;
    QMetaObject::Connection m_changedConnection;
    QMetaObject::Connection m_closedConnection;
    // Change events already announced when the query started; its first run saw them.
    quint64 m_seenEvents = 0;
    // The last announced change the result reflects.
    quint64 m_resultThrough = 0;
    bool m_started = false;
    bool m_ended = false;
    int m_resultCount = 0;
    std::exception_ptr m_error;
    QString m_errorMessage;
};

template <typename T> class LiveQuery final : public LiveQueryBase
{
public:
    using Loader = std::function<T()>;
    // Updates the result in place from changes to the query's tables that name their row;
    // false when it cannot (the result may then be left half updated: the loader runs next
    // and replaces it).
    using Refresher = std::function<bool(T&, const StoreChanges&)>;

    LiveQuery(AppDatabase& db, StoreTables tables, Loader loader, Refresher refresher = {})
        : LiveQueryBase(db, tables), m_loader(std::move(loader)), m_refresher(std::move(refresher))
    {}

    bool hasResult() const { return m_result.has_value(); }
    // The latest result; only valid once `resultReady` has been emitted.
    const T& result() const { return *m_result; }

    // Calls `receiver(result())` for every result, for as long as `context` lives.
    template <typename Receiver> QMetaObject::Connection onResult(const QObject* context, Receiver receiver)
    {
        return connect(this, &LiveQueryBase::resultReady, context,
                       [this, receiver = std::move(receiver)]() mutable { receiver(result()); });
    }

private:
    void load() override { m_result = m_loader(); }
    bool refresh(const StoreChanges& changes) override
    {
        // In place: most changes leave the result as it is, and copying a long list to find
        // that out would cost as much as reading it. A refresher that gives up half way is
        // followed by the loader, which replaces the whole result.
        return m_refresher && m_result && m_refresher(*m_result, changes);
    }

    Loader m_loader;
    Refresher m_refresher;
    std::optional<T> m_result;
};

} // namespace rurevuru

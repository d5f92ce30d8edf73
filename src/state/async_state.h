#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace rurevuru {

// What a stream or future value holds: loading, data or error. The latest data
// delivered is kept across a later error or restart, so readers that only want
// "the last list we had, or empty" can ask for it.
template <typename T> class AsyncState
{
public:
    enum class Status { Loading, Data, Error };

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasData() const { return m_status == Status::Data; }
    bool hasError() const { return m_status == Status::Error; }

    // The current data; only meaningful when hasData().
    const T& data() const { return *m_latest; }
    // The latest data ever delivered, whatever the status is now.
    const std::optional<T>& latest() const { return m_latest; }
    T latestOr(T fallback) const { return m_latest ? *m_latest : std::move(fallback); }
    const QString& error() const { return m_error; }

    void setLoading() { m_status = Status::Loading; }
    void setData(T data)
    {
        m_latest = std::move(data);
        m_error.clear();
        m_status = Status::Data;
    }
    void setError(QString message)
    {
        m_error = std::move(message);
        m_status = Status::Error;
    }

private:
    Status m_status = Status::Loading;
    std::optional<T> m_latest;
    QString m_error;
};

} // namespace rurevuru

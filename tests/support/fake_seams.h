#pragma once

#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/uuid_source.h"

#include <QTemporaryDir>
#include <atomic>
#include <deque>

namespace rurevuru::test {

// A clock that stands still until a test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(std::int64_t utcMicros = 1'735'732'800'000'000 /* 2025-01-01T12:00Z */)
        : m_micros(utcMicros)
    {}
    Timestamp utcNow() const override { return Timestamp::fromUtcMicros(m_micros); }
    Timestamp localNow() const override { return Timestamp::fromLocalMicros(m_micros); }
    std::int64_t wallMillis() const override { return m_micros / 1000; }

    void setMicros(std::int64_t micros) { m_micros = micros; }
    void advanceMillis(std::int64_t ms) { m_micros += ms * 1000; }

private:
    std::int64_t m_micros;
};

// Hands out "00000000-0000-4000-8000-000000000001", "...002" and so on.
class FakeUuidSource final : public UuidSource
{
public:
    FakeUuidSource() = default;
    // A copy hands out what the original would hand out next.
    FakeUuidSource(const FakeUuidSource& other) : UuidSource(), m_next(other.m_next.load()) {}
    FakeUuidSource& operator=(const FakeUuidSource&) = delete;

    QString newUuid() override
    {
        return QStringLiteral("00000000-0000-4000-8000-%1").arg(++m_next, 12, 10, QLatin1Char('0'));
    }

private:
    // An account pull's apply takes identifiers on a worker.
    std::atomic<qint64> m_next{0};
};

// Plays back scripted values (each taken modulo the bound), then repeats the last one.
class FakeRandomSource final : public RandomSource
{
public:
    explicit FakeRandomSource(std::deque<int> values = {0}) : m_values(std::move(values)) {}
    int nextInt(int bound) override
    {
        int v = m_values.front();
        if (m_values.size() > 1)
            m_values.pop_front();
        return ((v % bound) + bound) % bound;
    }
    void push(int value) { m_values.push_back(value); }

private:
    std::deque<int> m_values;
};

// An application-support folder inside a temporary directory removed with the fake.
class TempAppSupportFolder final : public AppSupportFolder
{
public:
    QString path() const override { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// A platform that offers no application-support folder.
class MissingAppSupportFolder final : public AppSupportFolder
{
public:
    QString path() const override { return {}; }
};

} // namespace rurevuru::test

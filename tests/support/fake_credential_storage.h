#pragma once

#include "data/session/credential_storage.h"

#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

namespace rurevuru::test {

// A credential service in memory. It answers on a later turn of the event loop, as a real
// one does, and can be switched off and on to play a machine with or without a keyring.
// The entry lives in a shared state, so a test keeps its hands on it after handing the
// storage to a token store.
class FakeCredentialStorage final : public CredentialStorage
{
public:
    struct State
    {
        bool available = true;
        // Present but saying no, as a service the user refused or that stays locked.
        bool refuses = false;
        std::optional<QString> entry;
        int writes = 0;
    };

    explicit FakeCredentialStorage(std::shared_ptr<State> state = std::make_shared<State>())
        : m_state(std::move(state))
    {}

    const std::shared_ptr<State>& state() const { return m_state; }

    void read(QObject* context, Done done) override
    {
        answerLater(context, std::move(done), [state = m_state] {
            Answer answer;
            answer.outcome = state->entry ? Outcome::ok : Outcome::notFound;
            answer.value = state->entry.value_or(QString());
            return answer;
        });
    }
    void write(const QString& value, QObject* context, Done done) override
    {
        answerLater(context, std::move(done), [state = m_state, value] {
            state->entry = value;
            ++state->writes;
            return Answer{};
        });
    }
    void erase(QObject* context, Done done) override
    {
        answerLater(context, std::move(done), [state = m_state] {
            const bool had = state->entry.has_value();
            state->entry.reset();
            Answer answer;
            answer.outcome = had ? Outcome::ok : Outcome::notFound;
            return answer;
        });
    }

private:
    template <typename Act> void answerLater(QObject* context, Done done, Act act)
    {
        QPointer<QObject> guard(context);
        QTimer::singleShot(0, context, [guard, state = m_state, done = std::move(done), act]() {
            if (!guard)
                return;
            if (!state->available || state->refuses) {
                Answer refused;
                refused.outcome = state->refuses ? Outcome::refused : Outcome::unavailable;
                refused.reason = state->refuses
                                     ? QStringLiteral("Access to the keychain was denied")
                                     : QStringLiteral("The name org.freedesktop.secrets was not provided");
                done(refused);
                return;
            }
            done(act());
        });
    }

    std::shared_ptr<State> m_state;
};

} // namespace rurevuru::test

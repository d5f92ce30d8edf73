#pragma once

#include "widgets/app_dialog.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace rurevuru {

// The typed answer of an AppDialog: its actions accept a value or dismiss it, and `done`
// hears once, after the dialog has closed, with the value or with nothing (close button,
// barrier, Escape, dismiss). Nothing is heard once `context` is gone. Copies share one
// answer, so actions capture it by value.
template <typename T> class AppDialogResult
{
public:
    AppDialogResult(AppDialog* dialog, QObject* context, std::function<void(std::optional<T>)> done)
        : m_state(std::make_shared<State>())
    {
        m_state->dialog = dialog;
        QObject::connect(dialog, &AppDialog::finished,
                         [state = m_state, guard = QPointer<QObject>(context), done = std::move(done)](bool) {
                             if (guard && done)
                                 done(std::move(state->value));
                         });
    }

    // Closes the dialog with value as its answer; the first answer holds.
    void accept(T value) const
    {
        if (m_state->value || !m_state->dialog)
            return;
        m_state->value = std::move(value);
        m_state->dialog->closeDialog();
    }
    // Closes the dialog without an answer.
    void dismiss() const
    {
        if (m_state->dialog)
            m_state->dialog->closeDialog();
    }
    bool answered() const { return m_state->value.has_value(); }

private:
    struct State
    {
        QPointer<AppDialog> dialog;
        std::optional<T> value;
    };
    std::shared_ptr<State> m_state;
};

} // namespace rurevuru

#pragma once

#include "state/async_state.h"

#include <QWidget>

class QStackedLayout;

namespace rurevuru {

class AppSpinner;
class TextLabel;

// Shows what an AsyncState holds: a spinner while loading, the error text after a
// failure, and the body once there is data. The body is made once and only ever hidden,
// so its focus, typed text and scroll position survive a reload. A reload that still has
// the latest data at hand keeps showing the body instead of the spinner.
class AsyncStateView : public QWidget
{
    Q_OBJECT

public:
    enum class Face { loading, error, body };

    // The view takes ownership of body.
    explicit AsyncStateView(QWidget* body, QWidget* parent = nullptr);

    // Shows the state; render is called with the data to show (the current data, or the
    // latest while reloading) before the body is shown.
    template <typename T, typename Render> void show(const AsyncState<T>& state, Render render)
    {
        if (state.hasError()) {
            showError(state.error());
        } else if (state.latest()) {
            render(*state.latest());
            showBody();
        } else {
            showLoading();
        }
    }

    void showLoading();
    void showError(const QString& text);
    void showBody();

    Face face() const { return m_face; }
    QWidget* body() const { return m_body; }
    AppSpinner* spinner() const { return m_spinner; }
    TextLabel* errorLabel() const { return m_error; }

private:
    void showFace(Face face);

    QStackedLayout* m_stack;
    QWidget* m_loading;
    AppSpinner* m_spinner;
    TextLabel* m_error;
    QWidget* m_body;
    Face m_face = Face::loading;
};

} // namespace rurevuru

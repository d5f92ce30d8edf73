#pragma once

#include "state/async_state.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

class QStackedLayout;

namespace rurevuru {

class AppSpinner;
class TextLabel;

// Shows what an AsyncState holds: a spinner while loading, the error text after a
// failure, a "not found" text when the value is known to be absent, and the body once
// there is data. The body is made once and only ever hidden, so its focus, typed text and
// scroll position survive a reload. A reload that still has the latest data at hand keeps
// showing the body instead of the spinner.
//
// A page drawn from lists beside its main value (members, pins) names them too: the body
// waits until each has delivered, a list that failed with nothing to show shows the error
// face, and one that failed after an earlier delivery keeps that value with its error
// shown above the body. A failed list never reads as an empty one.
class AsyncStateView : public QWidget
{
    Q_OBJECT

public:
    enum class Face { loading, error, notFound, body };

    // What a list the body is drawn from says about itself.
    struct Beside
    {
        bool delivered = true; // it holds a value to draw from
        QString error;         // why that value is not current, or why there is none

        template <typename T> static Beside of(const AsyncState<T>& state)
        {
            return {state.latest().has_value(), state.hasError() ? state.error() : QString()};
        }
    };

    // The view takes ownership of body.
    explicit AsyncStateView(QWidget* body, QWidget* parent = nullptr);
    // The body made by makeBody inside the view, given the widget to make it in: a large body
    // made apart and moved in is styled again widget by widget at every level it moves.
    AsyncStateView(const std::function<QWidget*(QWidget* parent)>& makeBody, QWidget* parent);

    // Shows the state; render is called with the data to show (the current data, or the
    // latest while reloading) before the body is shown.
    template <typename T, typename Render> void show(const AsyncState<T>& state, Render render)
    {
        show(state, {}, render);
    }

    // As above, with the lists the body is drawn from beside the state's value.
    template <typename T, typename Render>
    void show(const AsyncState<T>& state, std::initializer_list<Beside> beside, Render render)
    {
        if (state.hasError()) {
            showError(state.error());
        } else if (!state.latest()) {
            showLoading();
        } else if (const std::optional<QString> stale = besideReady(beside)) {
            render(*state.latest());
            showBody(*stale);
        }
    }

    // For a value that may be absent: shows notFoundText when it is, the body otherwise.
    template <typename T, typename Render>
    void showFound(const AsyncState<std::optional<T>>& state, std::initializer_list<Beside> beside,
                   const QString& notFoundText, Render render)
    {
        if (state.hasError()) {
            showError(state.error());
        } else if (!state.latest()) {
            showLoading();
        } else if (!*state.latest()) {
            showNotFound(notFoundText);
        } else if (const std::optional<QString> stale = besideReady(beside)) {
            render(**state.latest());
            showBody(*stale);
        }
    }

    void showLoading();
    void showError(const QString& text);
    void showNotFound(const QString& text);
    // Shows the body; a non-empty staleError says why part of it shows an earlier value.
    void showBody(const QString& staleError = QString());
    // For a page that picks its faces itself: the error of the first list that failed after
    // delivering (empty when none did), or nothing, with the loading or error face shown,
    // when a list cannot be drawn from yet.
    std::optional<QString> besideReady(std::initializer_list<Beside> beside);

    Face face() const { return m_face; }
    QWidget* body() const { return m_body; }
    AppSpinner* spinner() const { return m_spinner; }
    TextLabel* errorLabel() const { return m_error; }
    TextLabel* notFoundLabel() const { return m_notFound; }
    // The line above the body naming a list that failed after it had delivered.
    TextLabel* staleErrorLabel() const { return m_staleError; }

private:
    struct FacesOnly
    {
    };
    AsyncStateView(FacesOnly, QWidget* parent);
    void placeBody(QWidget* body);
    void showFace(Face face);

    QStackedLayout* m_stack;
    QWidget* m_loading;
    AppSpinner* m_spinner;
    TextLabel* m_error;
    TextLabel* m_notFound;
    QWidget* m_bodyFace;
    QWidget* m_staleBox = nullptr;
    TextLabel* m_staleError;
    QWidget* m_body = nullptr;
    Face m_face = Face::loading;
};

} // namespace rurevuru

#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace rurevuru {

class OverlayLayer;

// Shows a short message floating at the bottom of the widget's window for four seconds,
// without taking the focus or blocking the page. A message shown while another is up waits
// for its turn.
void showSnackBar(QWidget* context, const QString& text);

// What a snack bar offers to do about its message: a text button after it, which runs
// `run` and closes the snack bar. A snack bar with an action stays ten seconds, so that it
// can be read and answered.
struct SnackBarAction
{
    QString label;
    std::function<void()> run;
};
void showSnackBar(QWidget* context, const QString& text, SnackBarAction action);

// The snack bar on screen in the widget's window, if any.
OverlayLayer* currentSnackBar(QWidget* context);

} // namespace rurevuru

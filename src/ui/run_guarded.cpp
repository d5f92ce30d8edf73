/*
 * Runs a callable and turns whatever it throws into text, shown in a snack bar or, without a
 * widget, logged as a warning.
 */
#include "ui/run_guarded.h"

#include "data/store/futures.h"
#include "widgets/snack_bar.h"

#include <QtDebug>
#include <exception>

namespace rurevuru {

bool runGuarded(QWidget* context, const std::function<void()>& action)
{
    // Covers only what is thrown before action() returns.
    try {
        action();
        return true;
    } catch (...) {
        const QString text = futures::failureText(std::current_exception());
        if (context != nullptr)
            showSnackBar(context, text);
        else
            qWarning() << "A write failed:" << text;
        return false;
    }
}

} // namespace rurevuru

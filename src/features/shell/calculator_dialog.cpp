#include "features/shell/calculator_dialog.h"

#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QPointer>

namespace rurevuru {

AppDialog* showCalculatorDialog(QWidget* context, std::function<void()> onClosed)
{
    // The calculator's keys and display fill this body.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("calculatorBody"));
    body->setFixedWidth(280);
    auto* dialog = new AppDialog(QStringLiteral("Calculator"), body, 328, false);
    dialog->setObjectName(QStringLiteral("calculatorDialog"));
    QPointer<QWidget> guard(context);
    QObject::connect(dialog, &AppDialog::finished, context, [guard, onClosed = std::move(onClosed)](bool) {
        if (guard && onClosed)
            onClosed();
    });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

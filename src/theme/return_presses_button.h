#pragma once

#include <QObject>

namespace rurevuru {

// Return and Enter press the focused button as Space does: a desktop user who reached a
// button with Tab presses Return. Qt's buttons take only Space (Return is for a dialog's
// default button), so one application event filter hands every button the key as Space:
// down on the press, clicked on the release. A text field keeps its Return (the filter
// looks only at a button holding the focus), and so does a dialog's confirming action,
// which its fields submit.
class ReturnPressesButton : public QObject
{
    Q_OBJECT

public:
    // Installs the application's filter once; later calls return the same one.
    static ReturnPressesButton* install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReturnPressesButton() = default;
};

} // namespace rurevuru

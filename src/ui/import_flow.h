#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rurevuru {

class StateContainer;
struct ImportReport;

// Imports a chosen file as a screen does. The file is read, parsed and checked on a worker
// while the caller shows that it is busy, so a large file never holds the window. A backup
// of unsent changes is put back only after the user agreed to what it will do (how many
// changes of which kinds, deletes and shares), and a backup of the signed-in account that
// could not be verified is copied only after the user agreed to the number of copies:
// nothing is written on a cancel. Everything
// is written on the interface thread, in one transaction.
//
// `done` receives the outcome (cancelled when the question was declined) and is not called
// once `host` is gone; a plain import the user started is still written then.
void importWithQuestion(QWidget* host, StateContainer& container, const QString& path,
                        std::function<void(const ImportReport&)> done);

} // namespace rurevuru

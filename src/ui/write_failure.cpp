/*
 * Runs a write and turns whatever it throws into false, leaving the snack bar case to runGuarded
 * and itself logging the failure or, for `nothing`, staying silent.
 */
#include "ui/write_failure.h"

#include "data/store/futures.h"
#include "platform/dev_log.h"
#include "ui/run_guarded.h"

#include <exception>

namespace rurevuru {

bool runWrite(QWidget* context, const WriteFailure& onFailure, const std::function<void()>& write)
{
    if (onFailure.kind() == WriteFailure::Kind::snackBar)
        return runGuarded(context, write);
    try {
        write();
        return true;
    } catch (...) {
        if (onFailure.kind() == WriteFailure::Kind::devLog)
            onFailure.log()->write(onFailure.line(), futures::failureText(std::current_exception()));
        return false;
    }
}

} // namespace rurevuru

/*
 * Picks Qt's info or warning level by whether a failure text is given, and prints both texts
 * unquoted.
 */
#include "platform/dev_log.h"

#include <QDebug>

namespace rurevuru {

void SystemDevLog::write(const QString& line, const QString& failure)
{
    if (failure.isEmpty())
        qInfo().noquote() << line;
    else
        qWarning().noquote() << line << "\n  failure:" << failure;
}

} // namespace rurevuru

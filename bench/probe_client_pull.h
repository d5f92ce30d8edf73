#pragma once

#include <QString>
#include <string>

namespace rurevuru::bench {

// The program's own client (RemoteApi) pulls the account of `token` whole, as a new device
// would: how many of `records` characters came, how long it took, and how much this
// process's resident memory grew at its peak meanwhile. Runs the event loop of this thread.
std::string clientPull(const QString& apiRoot, const std::string& token, int records);

} // namespace rurevuru::bench

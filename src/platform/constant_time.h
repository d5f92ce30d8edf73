#pragma once

#include <QByteArray>

namespace rurevuru {

// Whether the two are equal, taking the same time for every pair of equal length: comparing
// a secret (a signature, a password's key) byte by byte until the first difference would
// tell an attacker how much of a guess was right.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

} // namespace rurevuru

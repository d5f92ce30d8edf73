/*
 * Counts refresh requests and sends each new count to connected slots.
 */
#include "router/auth_refresh.h"

namespace rurevuru {

AuthRefresh::AuthRefresh(QObject* parent) : QObject(parent) {}

void AuthRefresh::increment()
{
    ++m_value;
    emit changed(m_value);
}

} // namespace rurevuru

#include "moc_auth_refresh.cpp"

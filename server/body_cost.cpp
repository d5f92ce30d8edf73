#include "body_cost.h"

#include <algorithm>

namespace rurevuru::server {

void BodyCost::feed(std::string_view text)
{
    m_bytes += qint64(text.size());
    for (const char c : text) {
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
            continue;
        }
        switch (c) {
        case '"':
            m_inString = true;
            break;
        case '{':
        case '[':
            ++m_containers;
            ++m_items;
            break;
        case ',':
        case ':':
            ++m_items;
            break;
        default:
            break;
        }
    }
}

qint64 BodyCost::cost() const
{
    const qint64 estimate =
        m_bytes * kBytesPerText + m_items * kBytesPerItem + m_containers * kBytesPerContainer;
    return std::min(estimate, m_bytes * kMaxBytesPerByte);
}

} // namespace rurevuru::server

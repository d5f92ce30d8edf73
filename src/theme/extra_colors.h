#pragma once

#include <QColor>

namespace rurevuru {

// The few fixed colours the design system draws with besides the token set: the amber of
// favourites, and the signal colours of the connection pill.
struct ExtraColors
{
    static QColor favorite(bool dark) { return QColor::fromRgba(dark ? 0xFFFBBF24 : 0xFFB45309); }
    static QColor onlineGreen() { return QColor::fromRgba(0xFF22C55E); }
    static QColor offlineRed() { return QColor::fromRgba(0xFFEF4444); }
    static QColor offlineFill() { return QColor::fromRgba(0xFF1A1214); }
    static QColor offlineBorder() { return QColor::fromRgba(0xFF5C2A2A); }
    static QColor offlineText() { return QColor::fromRgba(0xFFFFFFFF); }
};

} // namespace rurevuru

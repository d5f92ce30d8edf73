/*
 * Converts the accent colour between text and 32-bit ARGB. Parsing goes through the normalizer, so
 * both accept the same texts.
 */
#include "state/theme_hex.h"

namespace rurevuru {
namespace {

bool isLowerHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

} // namespace

std::optional<QString> normalizeThemeHex(const QString& text)
{
    QString hex = text.trimmed().toLower();
    if (hex.isEmpty())
        return QString();
    if (!hex.startsWith(u'#'))
        hex.prepend(u'#');
    // "ABCDEF" has become "#abcdef" by now, seven characters; the short form "#abc" has four and
    // is refused.
    if (hex.size() != 7)
        return std::nullopt;
    for (int i = 1; i < hex.size(); ++i)
        if (!isLowerHexDigit(hex.at(i)))
            return std::nullopt;
    return hex;
}

std::optional<std::uint32_t> parseThemeHex(const QString& text)
{
    const std::optional<QString> hex = normalizeThemeHex(text);
    if (!hex || hex->isEmpty())
        return std::nullopt;
    bool ok = false;
    const std::uint32_t rgb = hex->mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // "#1a2b3c" gives 0xff1a2b3c.
    return 0xff000000u | rgb;
}

QString themeHexOf(std::uint32_t argb)
{
    // Padded to six digits: 0xff00000a gives "#00000a", not "#a".
    return QStringLiteral("#%1").arg(argb & 0xffffffu, 6, 16, QLatin1Char('0'));
}

} // namespace rurevuru

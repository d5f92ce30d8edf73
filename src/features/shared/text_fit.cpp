#include "features/shared/text_fit.h"

#include "ui/wrapped_text.h"

#include <cmath>
#include <limits>

namespace rurevuru {

namespace {

// Characters past these are left to the layout.
constexpr char16_t kLastPlain = 0x205F;

bool isPlainCharacter(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c < kLastPlain);
}

// What kerning may add to a line over its characters' own advances.
qreal kerningSlack(qreal width)
{
    return 1.0 + width * 0.03;
}

} // namespace

TextFit::TextFit(const QFont& font) : m_font(font), m_metrics(font) {}

int TextFit::lineHeight() const
{
    if (m_lineHeight < 0)
        m_lineHeight = wrappedTextHeight(m_font, QStringLiteral("Xg"), std::numeric_limits<int>::max() / 4);
    return m_lineHeight;
}

std::optional<qreal> TextFit::plainWidth(const QString& text) const
{
    if (m_advances.empty())
        m_advances.assign(kLastPlain, std::numeric_limits<qreal>::quiet_NaN());
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= kLastPlain)
            return std::nullopt;
        qreal& advance = m_advances[code];
        if (std::isnan(advance)) {
            // Shaped alone, the character's advance carries the font's letter and word spacing.
            advance =
                isPlainCharacter(code) && m_metrics.inFont(c) ? m_metrics.horizontalAdvance(QString(c)) : -1;
        }
        if (advance < 0)
            return std::nullopt;
        width += advance;
    }
    return width;
}

int TextFit::height(const QString& text, int width) const
{
    if (!text.isEmpty()) {
        if (const std::optional<qreal> plain = plainWidth(text);
            plain && *plain + kerningSlack(*plain) <= width)
            return lineHeight();
    }
    return wrappedTextHeight(m_font, text, width);
}

} // namespace rurevuru

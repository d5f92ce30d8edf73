#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <optional>
#include <vector>

namespace rurevuru {

// The height of text wrapped to a column in one font, as wrappedTextHeight measures it, but
// without shaping a text that certainly fits on one line: its characters' advances, each
// shaped once, add up to more than the text takes (within what kerning may add), so a sum
// that fits the column is one line. Only texts that may wrap are laid out; shaping is what
// measuring a long list of rows costs.
class TextFit
{
public:
    explicit TextFit(const QFont& font);

    const QFont& font() const { return m_font; }
    int height(const QString& text, int width) const;
    // One line of text in the font.
    int lineHeight() const;

private:
    // The text's width from its characters' advances; none for a character this shortcut
    // cannot vouch for (another script, a control, a glyph from another font).
    std::optional<qreal> plainWidth(const QString& text) const;

    QFont m_font;
    QFontMetricsF m_metrics;
    mutable int m_lineHeight = -1;
    // Advances by character, NaN where not known yet, -1 where the character is not plain.
    mutable std::vector<qreal> m_advances;
};

} // namespace rurevuru

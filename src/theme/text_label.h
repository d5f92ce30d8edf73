#pragma once

#include "theme/app_theme.h"
#include "theme/text_lines.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QWidget>
#include <optional>

namespace rurevuru {

// A text drawn in one style with an exact line height, coloured by a token of the active
// set (so it follows theme changes), either on one line cut with an ellipsis or wrapped
// to at most maxLines lines (0: unlimited), the last one cut with an ellipsis.
class TextLabel : public QWidget
{
    Q_OBJECT

public:
    explicit TextLabel(QWidget* parent = nullptr);
    TextLabel(const QString& text, TextRole role, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The text as drawn (upper-cased when asked), before any cutting.
    QString displayedText() const { return shownText(); }
    void setText(const QString& text);

    // Sets font, line height and colour token from a text role.
    void setTextRole(TextRole role);
    void setTextFont(const QFont& font);
    QFont textFont() const { return m_font; }
    void setLineHeight(qreal multiple);
    qreal lineHeight() const { return m_lineHeight; }
    void setColorToken(TokenRef token);
    TokenRef colorToken() const { return m_token; }
    // A fixed colour instead of a token (for colours that are not tokens).
    void setFixedColor(const QColor& color);
    QColor currentColor() const;

    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wrap; }
    void setMaxLines(int lines);
    void setAlignment(Qt::Alignment alignment);
    // Upper-cases the shown text.
    void setUpperCase(bool upper);
    // One-line text may overflow its box instead of being cut.
    void setOverflowVisible(bool visible);
    // Every digit takes the widest digit's advance, so that changing numbers do not jitter.
    void setTabularFigures(bool tabular);
    // Hovering a text that is cut at its current width shows the whole text as a tooltip.
    void setToolTipWhenCut(bool tip) { m_tipWhenCut = tip; }
    // Whether the text is cut with an ellipsis at the current width.
    bool isCut() const;
    bool tabularFigures() const { return m_tabular; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

    // Breaks the text at the label's width and shapes its lines as its next paint would, which
    // then only draws them: a page about to show does this in a turn of its own, before the
    // turn that paints it.
    void shapeAhead();

    // A painted line's glyphs, laid out on a baseline at `ascent`.
    struct ShapedLine
    {
        QList<QGlyphRun> runs;
        qreal ascent = 0;
        // The line's advance, measured as the painter measures it; set when the line's place
        // in the label depends on it.
        std::optional<qreal> advance;
    };

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText() const;
    // The text's width on one line, or -1 when it has line feeds.
    qreal oneLineWidth() const;
    qreal lineBox() const;
    int lineCountFor(qreal width) const;
    // The text broken into lines at a width, as painted when wrapped.
    QList<QString> linesAt(qreal width) const;
    // The lines painted at the current width, broken now unless they are kept.
    const QList<QString>& paintedLines(const QFontMetricsF& metrics);
    // Line i of paintedLines() shaped, with its advance when measured.
    const ShapedLine& shapedLineAt(int i, bool measured, const QFontMetricsF& metrics);
    // Whether a line's place depends on its advance.
    bool measuresLines() const;
    void changed();

    QString m_text;
    QFont m_font;
    qreal m_lineHeight = 1.5;
    TokenRef m_token = &AppTokens::foreground;
    QColor m_fixedColor;
    bool m_wrap = false;
    int m_maxLines = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_upper = false;
    bool m_overflowVisible = false;
    bool m_tabular = false;
    bool m_tipWhenCut = false;
    // The text's width on one line, or -1 when it has line feeds; unset until asked.
    mutable std::optional<qreal> m_oneLineWidth;
    // Breaking a long text into lines is the costly part of laying out a page, and layouts
    // ask again and again for the same few widths.
    KeptLines m_lines;
    mutable qreal m_fontHeight = -1;
    // Measuring text shapes it; layouts ask again on every pass.
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_minimumSizeHint;
    // The lines last painted and the width they were broken for: a page repaints labels
    // whose text did not change far more often than it changes them.
    QList<QString> m_paintedLines;
    qreal m_paintedWidth = -1;
    // Those lines shaped, each drawn again from its glyphs.
    QList<ShapedLine> m_paintedRuns;
};

// Shapes ahead (TextLabel::shapeAhead) every label under root that shows when root does.
void shapeTextsAhead(QWidget* root);

} // namespace rurevuru

#pragma once

#include "theme/app_theme.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QTextLayout;

namespace rurevuru {

// One run of a TextRunsLabel: its text, shown as written (a line feed breaks the line),
// whether it is bold, whether it is set in the fixed-pitch font (a file or format name),
// and the location it leads to when it is a link.
struct TextRun
{
    QString text;
    bool bold = false;
    bool mono = false;
    // Not empty for a link: drawn in primary at the link weight under a pointing hand, and
    // a click on it emits linkActivated with this text.
    QString link = {};

    bool operator==(const TextRun&) const = default;
};

// A wrapped text in one font with an exact line height, whose runs may be bold. The runs
// are drawn as the text they hold: nothing in them is ever read as markup, so "<b>",
// "&amp;" or a lone "<" from a served or typed text shows as written. The colour is a token
// of the active set, so it follows theme changes.
class TextRunsLabel : public QWidget
{
    Q_OBJECT

public:
    // The widest the label asks to be, and the longest text whose width it measures for it.
    static constexpr int kPreferredWidth = 480;
    static constexpr int kMeasuredLength = 80;

    explicit TextRunsLabel(QWidget* parent = nullptr);
    ~TextRunsLabel() override;

    void setRuns(const QList<TextRun>& runs);
    const QList<TextRun>& runs() const { return m_runs; }
    // The runs' texts joined, as a reader of the label hears it.
    QString text() const { return m_text; }

    void setTextFont(const QFont& font);
    QFont textFont() const { return m_font; }
    // The weight of bold runs; 700 unless set.
    void setBoldWeight(int weight);
    // The weight of link runs; medium (500) unless set.
    void setLinkWeight(int weight);
    void setLineHeight(qreal multiple);
    qreal lineHeight() const { return m_lineHeight; }
    void setColorToken(TokenRef token);
    QColor currentColor() const;

    // The number of lines the text takes at the width.
    int lineCountAt(qreal width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The link of the run under this point, empty where there is none.
    QString linkAt(const QPoint& point) const;

signals:
    void linkActivated(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The runs shaped once, kept for every width: breaking lines again for another width
    // reuses the shaping, which is most of the cost of a long text.
    QTextLayout& shaped() const;
    // Breaks the kept layout into lines at the width, placed on the label's line boxes.
    int breakAt(qreal width) const;
    qreal lineBox() const;
    void changed();

    QList<TextRun> m_runs;
    QString m_text;
    QFont m_font;
    int m_boldWeight = 700;
    int m_linkWeight = QFont::Medium;
    qreal m_lineHeight = 1.5;
    TokenRef m_token = &AppTokens::foreground;
    // Layouts ask the height again and again for the same few widths, and breaking a long
    // text into lines is the costly part of laying out a page.
    mutable QHash<qreal, int> m_lineCounts;
    mutable std::optional<QSize> m_sizeHint;
    mutable std::unique_ptr<QTextLayout> m_layout;
    // The width the kept layout's lines are broken for.
    mutable qreal m_linesWidth = -1;
    // The link pressed and not yet released.
    QString m_pressedLink;
};

} // namespace rurevuru

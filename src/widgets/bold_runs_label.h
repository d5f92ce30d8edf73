#pragma once

#include "theme/app_tokens.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QTextLayout;

namespace rurevuru {

// One piece of a text whose pieces differ only in weight.
struct TextRun
{
    QString text;
    bool bold = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A wrapped text of plain runs, some of them bold, in one font and colour token with an
// exact line height. Runs are never read as markup: what the caller gives is what shows.
class BoldRunsLabel : public QWidget
{
    Q_OBJECT

public:
    BoldRunsLabel(QList<TextRun> runs, const QFont& font, qreal lineHeight,
                  TokenRef token = &AppTokens::foreground, QWidget* parent = nullptr);
    ~BoldRunsLabel() override;

    const QList<TextRun>& runs() const { return m_runs; }
    void setRuns(QList<TextRun> runs);
    // The runs joined, as a reader would hear them.
    QString plainText() const;
    QFont boldFont() const;
    qreal lineHeight() const { return m_lineHeight; }
    void setColorToken(TokenRef token);
    TokenRef colorToken() const { return m_token; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Breaks the text into lines for the width; returns the number of lines.
    int layOut(QTextLayout& layout, qreal width) const;
    qreal lineBox() const;

    QList<TextRun> m_runs;
    QFont m_font;
    qreal m_lineHeight;
    TokenRef m_token;
    // Line counts by width: a layout pass asks for the same few widths again and again.
    mutable QHash<int, int> m_lineCounts;
};

} // namespace rurevuru

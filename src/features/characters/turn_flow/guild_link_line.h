#pragma once

#include <QWidget>

class QTextDocument;

namespace rurevuru {

// A wrapped muted sentence that ends in a link: the text before it, the link (underlined, in
// the primary colour) and the text after it. A click on the link, or Enter or Space while the
// line has the focus, emits activated.
class GuildLinkLine : public QWidget
{
    Q_OBJECT

public:
    GuildLinkLine(const QString& before, const QString& link, const QString& after,
                  QWidget* parent = nullptr);

    QString plainText() const { return m_before + m_link + m_after; }
    // Where the link is drawn, in the line's coordinates.
    QRect linkRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill(QTextDocument& document, int width) const;
    bool onLink(const QPoint& pos) const;

    QString m_before;
    QString m_link;
    QString m_after;
};

} // namespace rurevuru

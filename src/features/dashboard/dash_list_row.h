#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace rurevuru {

class TextLabel;

// One row of a dashboard panel: the title on the left half (after a star for a favourite
// and a coloured dot when given), the meta line on the right half; the whole row is the
// tap target. A row after the first draws the divider above it.
class DashListRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DashListRow(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setMeta(const QString& meta);
    void setFavorite(bool favorite);
    void setDot(std::optional<QColor> color);
    void setDivider(bool divider);

    QString title() const;
    QString meta() const;
    bool isFavorite() const;
    std::optional<QColor> dot() const { return m_dot; }
    TextLabel* titleText() const { return m_title; }
    TextLabel* metaText() const { return m_meta; }
    // Where a favourite's star is drawn (filled, in the primary colour); empty for a row
    // that is no favourite.
    QRect starRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    bool m_favorite = false;
    TextLabel* m_title;
    TextLabel* m_meta;
    std::optional<QColor> m_dot;
    bool m_divider = false;
};

} // namespace rurevuru

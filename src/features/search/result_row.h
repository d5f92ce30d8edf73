#pragma once

#include "features/search/palette_search.h"

#include <QWidget>

namespace rurevuru {

class IconView;
class TextLabel;

// One result of the palette: its icon beside the title and the meta line. The selected
// row, and a hovered one, is filled with the accent colour.
class ResultRow : public QWidget
{
    Q_OBJECT

public:
    explicit ResultRow(QWidget* parent = nullptr);

    const Hit& hit() const { return m_hit; }
    void setHit(const Hit& hit);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

signals:
    void tapped();
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Hit m_hit;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    IconView* m_icon;
    TextLabel* m_title;
    TextLabel* m_meta;
};

} // namespace rurevuru

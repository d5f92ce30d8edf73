#pragma once

#include "theme/icons.h"
#include "widgets/painted_button.h"

namespace rurevuru {

// A painted square icon button of the theme: the glyph in foreground on a transparent
// surface, filled with accent while hovered or pressed, corner radius 8.
class AppIconButton : public PaintedButton
{
    Q_OBJECT

public:
    AppIconButton(IconId icon, const QString& tooltip, int size = 36, QWidget* parent = nullptr);

    IconId icon() const { return m_icon; }
    void setIcon(IconId icon);
    // The glyph's size; 16 unless set.
    void setGlyphSize(int size);

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId m_icon;
    int m_size;
    int m_glyphSize = 16;
};

} // namespace rurevuru

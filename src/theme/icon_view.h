#pragma once

#include "theme/app_tokens.h"
#include "theme/icons.h"

#include <QWidget>

namespace rurevuru {

// A square box showing one icon glyph in a token colour of the active set.
class IconView : public QWidget
{
    Q_OBJECT

public:
    explicit IconView(IconId icon = {}, int size = Icons::kDefaultSize,
                      TokenRef token = &AppTokens::foreground, QWidget* parent = nullptr);

    IconId icon() const { return m_icon; }
    void setIcon(IconId icon);
    void setIconSize(int size);
    int iconSize() const { return m_size; }
    void setColorToken(TokenRef token);
    void setFixedColor(const QColor& color);
    QColor currentColor() const;

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId m_icon;
    int m_size;
    TokenRef m_token;
    QColor m_fixedColor;
};

} // namespace rurevuru

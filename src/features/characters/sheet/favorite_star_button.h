#pragma once

#include "widgets/painted_button.h"

namespace rurevuru {

// The favourite toggle of the sheet header: an outlined star in the text colour, or a star
// filled in the primary colour while the sheet is a favourite.
class FavoriteStarButton : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 36;

    explicit FavoriteStarButton(QWidget* parent = nullptr);

    bool isFavorite() const { return m_favorite; }
    void setFavorite(bool favorite);

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_favorite = false;
};

} // namespace rurevuru

#pragma once

#include "widgets/painted_button.h"

namespace rurevuru {

// A contact's favourite toggle in the table: an outlined star in the muted text colour, or a
// filled star in the favourite tone while the contact is a favourite.
class ContactStarButton : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 32;
    static constexpr int kStarSize = 16;

    explicit ContactStarButton(QWidget* parent = nullptr);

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

#pragma once

#include "widgets/app_icon_button.h"

namespace rurevuru {

// The top bar's icon button: 32 by 32, no inner space, the glyph at 16; its icon may carry
// a small count badge at the top right.
class TopBarIconButton : public AppIconButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 32;

    TopBarIconButton(IconId icon, const QString& tooltip, QWidget* parent = nullptr);

    // The badge's text; empty hides the badge.
    QString badge() const { return m_badge; }
    void setBadge(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_badge;
};

// The pins count as the badge shows it: none for 0, the number up to 9, "9+" above.
QString pinsBadgeText(int count);

} // namespace rurevuru

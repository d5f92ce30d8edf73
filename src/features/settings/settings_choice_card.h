#pragma once

#include "theme/icons.h"

#include <QAbstractButton>

class QVariantAnimation;

namespace rurevuru {

class IconView;
class TextLabel;

// One choice of a settings grid: an icon, a title and a muted subtitle on a rounded card.
// Selected, it is filled with accent and outlined in foreground, lifted by a faint shadow;
// the look moves between the two over 200 ms. A click anywhere on it emits clicked, also
// while it is selected: the owner decides what a repeated choice does.
class SettingsChoiceCard : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kRadius = 8;
    static constexpr int kPadding = 14;
    static constexpr int kIconSize = 18;
    static constexpr int kTransitionMs = 200;

    SettingsChoiceCard(IconId icon, const QString& title, const QString& subtitle, bool selected = false,
                       QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QString title() const;
    QString subtitle() const;
    // 0 for the resting look, 1 for the selected one; in between while it changes.
    qreal selection() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF boxRect() const;
    void placeChildren();

    IconView* m_icon;
    TextLabel* m_title;
    TextLabel* m_subtitle;
    QVariantAnimation* m_turn;
    bool m_selected;
    bool m_hovered = false;
};

} // namespace rurevuru

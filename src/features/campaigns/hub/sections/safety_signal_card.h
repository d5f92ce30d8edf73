#pragma once

#include "theme/icons.h"

#include <QAbstractButton>

class QVariantAnimation;

namespace rurevuru {

// One table-safety signal: icon, label and description on a card that takes the accent
// fill and a primary border while chosen. The whole card is the button.
class SafetySignalCard : public QAbstractButton
{
    Q_OBJECT

public:
    SafetySignalCard(const QString& label, IconId icon, const QString& description, bool selected,
                     QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_selected;
    qreal m_blend; // 0 unselected, 1 selected; animated between the two
    QVariantAnimation* m_animation;
};

} // namespace rurevuru

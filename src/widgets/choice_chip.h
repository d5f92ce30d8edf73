#pragma once

#include <QAbstractButton>

namespace rurevuru {

// A chip that stands for one choice of a few (a deck, a kind, a tier): checked, it is filled
// with the primary colour; otherwise it shows the card colour with a border (the accent
// while hovered). It takes keyboard focus
// and shows it with the ring. Clicking it always reports the click, checked or not: the owner
// decides what a choice does and sets the checked state itself.
class ChoiceChip : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;
    static constexpr int kPadX = 12;
    static constexpr int kRadius = 8;

    explicit ChoiceChip(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace rurevuru

#pragma once

#include <QWidget>

namespace rurevuru::builder {

// The builder's card: the card colour with a one-pixel border, corner radius 10.
class BuilderCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kRadius = 10;

    explicit BuilderCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru::builder

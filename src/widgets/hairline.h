#pragma once

#include <QWidget>

namespace rurevuru {

// A one-pixel line in the theme's border colour: across its column (horizontal) or down its
// row (vertical), setting off a card's header, a dialog's bands or a group of rows.
class Hairline final : public QWidget
{
public:
    explicit Hairline(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru

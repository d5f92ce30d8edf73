#pragma once

#include <QWidget>

namespace rurevuru {

// The right-hand column of pinned items, 264 wide, in the sidebar colours with a border on
// its left.
class PinsRail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 264;

    explicit PinsRail(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru

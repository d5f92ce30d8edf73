#pragma once

#include <QAbstractButton>

namespace rurevuru {

// A pill of the chart naming an action, a weapon or a spell of the sheet; pressing it opens
// the walk-through with it picked.
class PickChip : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PickChip(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru

#pragma once

#include "ui/list_row_delegate.h"

namespace rurevuru {

// A party row: a check box (ticked by Qt::CheckStateRole) before the character's label.
class PartyRowDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kBox = 18;
    static constexpr int kGap = 10;

    using ListRowDelegate::ListRowDelegate;

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;
};

} // namespace rurevuru

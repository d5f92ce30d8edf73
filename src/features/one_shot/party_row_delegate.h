#pragma once

#include "ui/list_row_delegate.h"

namespace rurevuru {

// A party row: a check box (ticked by Qt::CheckStateRole) before the character's label, on
// one line cut at its end. Every row is as tall as any other, so a party of thousands is laid
// out by one measure (the view's uniform item sizes) and no label is shaped to find its
// height.
class PartyRowDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kBox = 18;
    static constexpr int kGap = 10;

    explicit PartyRowDelegate(QObject* parent = nullptr);

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    QFont m_font;
    int m_lineHeight = 0;
};

} // namespace rurevuru

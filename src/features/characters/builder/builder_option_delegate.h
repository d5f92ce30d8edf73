#pragma once

#include "ui/list_row_delegate.h"

#include <QString>

#include <optional>

namespace rurevuru::builder {

// The builder panel's option rows: the name in bold over its subtitle, one line each with an
// ellipsis, so every row has the same height and a hub's hundreds of options lay out without
// measuring each; each row on the background colour with a border, the picked row tinted and
// outlined in the primary colour.
class BuilderOptionDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr double kPickedOpacity = 0.10;

    using ListRowDelegate::ListRowDelegate;

    void setPick(const std::optional<QString>& pick) { m_pick = pick; }
    const std::optional<QString>& pick() const { return m_pick; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // Whether the row is drawn tinted and outlined: by default the row named like the pick.
    virtual bool picked(const QModelIndex& index) const;
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    std::optional<QString> m_pick;
};

} // namespace rurevuru::builder

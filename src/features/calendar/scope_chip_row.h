#pragma once

#include "theme/app_tokens.h"
#include "widgets/painted_controls.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QStaticText>

class QLayoutItem;

#include <vector>

namespace rurevuru {

// One scope the calendar can be narrowed to: "all", "personal" or a campaign's uuid, with the
// label its chip shows and the colour of its dot (a fixed one, or a token's).
struct ScopeChip
{
    QString scope;
    QString label;
    QColor color;
    TokenRef token = nullptr;

    friend bool operator==(const ScopeChip&, const ScopeChip&) = default;
};

// The calendar's scope chips, painted by one widget: each a dot in its scope's colour and its
// label, tinted with the primary colour while selected, in lines that wrap at the row's width.
// A long label is cut and shown whole on hover.
//
// A hundred campaigns made a hundred button widgets, and making and styling them took more
// than a frame. Here each chip is still a control of its own, painted: the pointer's hover,
// press and tooltip go to the chip under it; Tab stops at each chip in turn and leaves the row after the
// last, the arrow keys go to the chip before or after (and on out of the row at its ends, as
// Tab does), Space or Enter chooses the chip; each is an accessible button named by its label,
// checked while selected.
//
// The row reaches kReach beyond its chips on every side, where the keyboard's ring is drawn;
// layoutItem() places it that far out of the box a layout gives it, so its chips fill the box.
class ScopeChipRow : public PaintedControls
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 260;
    static constexpr int kReach = kRingReach;

    explicit ScopeChipRow(QWidget* parent = nullptr);

    // The row's item for a layout of its parent: sized by the chips alone, the ring's reach
    // lying beyond the box the layout gives it.
    QLayoutItem* layoutItem();

    // Hands the row its chips in order. A chip keeps the pointer and the keyboard by its scope;
    // only labels that changed are measured again.
    void setChips(std::vector<ScopeChip> chips);
    void setSelected(const QString& scope);

    int count() const { return int(m_chips.size()); }
    const ScopeChip& chip(int index) const { return m_chips[std::size_t(index)]; }
    // The chip of the scope, or -1.
    int indexOf(const QString& scope) const;
    bool isSelected(int index) const;
    QString selectedScope() const { return m_selected; }
    // Where a chip lies in the row; an empty rectangle for no chip.
    QRect chipRect(int index) const;
    // The chip under a point of the row, or -1.
    int chipAt(const QPoint& point) const;
    // The whole label of a chip whose label is cut at the widest a chip gets, otherwise empty.
    QString toolTipOf(int index) const;
    // The chip the keyboard is on (when the row holds the focus), or where it will be.
    int current() const { return currentItem(); }
    bool showsFocus(int index) const { return itemShowsFocus(index); }
    // Does what a click on the chip does.
    void activate(int index);

    int itemCount() const override { return count(); }
    QRect itemRect(int item) const override { return chipRect(item); }
    int itemAt(const QPoint& point) const override { return chipAt(point); }
    QString itemName(int item) const override { return chip(item).label; }
    QString itemToolTip(int item) const override { return toolTipOf(item); }
    QString itemKey(int item) const override { return chip(item).scope; }
    int itemOfKey(const QString& key) const override { return indexOf(key); }
    void activateItem(int item) override { activate(item); }
    bool itemChecked(int item) const override { return isSelected(item); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void chosen(const QString& scope);

protected:
    bool walkByKey(const QKeyEvent& event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int chipWidth(int index) const;
    // Places the chips in lines within the width; the height they take.
    int place(int width, std::vector<QRect>* rects) const;
    void layOut() const;
    void paintChip(QPainter& painter, int index);
    const QStaticText& labelOf(int index, qreal width) const;
    void prepareLabels() const;
    // A chip box's corners in its colours, and a dot in its colour at a fraction of a pixel.
    const QPixmap& cornersOf(const QColor& fill, const QColor& border) const;
    const QPixmap& dotOf(const QColor& color, const QPointF& offset) const;

    std::vector<ScopeChip> m_chips;
    // Each label's width on one line, kept by label while the chips change around it.
    std::vector<qreal> m_textWidths;
    // Each label laid out as last painted, cut to the width it was painted at.
    mutable std::vector<qreal> m_shownWidths;
    mutable std::vector<QStaticText> m_texts;
    mutable std::vector<QRect> m_rects;
    mutable int m_laidOutWidth = -1;
    mutable int m_hfwWidth = -1;
    mutable int m_hfwHeight = 0;
    QString m_selected;
    mutable QHash<QPair<QRgb, QRgb>, QPixmap> m_corners;
    mutable QHash<QRgb, QPixmap> m_dots;
    mutable qreal m_cachedRatio = 0;
};

} // namespace rurevuru

#pragma once

#include "theme/spacing.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

class SettingsChoiceCard;

// Choice cards flowing left to right, 12 apart across and between rows: `columns` to a row
// once the grid is 720 wide, one to a row below that. With n to a row each card is
// (W − (n − 1) × 12) / n wide, also when the grid holds fewer cards than columns.
class SettingsChoiceGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnsMinWidth = 720;
    static constexpr int kGap = space::lg;

    SettingsChoiceGrid(const QList<SettingsChoiceCard*>& cards, int columns, QWidget* parent = nullptr);

    const QList<SettingsChoiceCard*>& cards() const { return m_cards; }
    int columnsAt(int width) const { return width >= kColumnsMinWidth ? m_columns : 1; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int arrange(int width, bool apply) const;

    QList<SettingsChoiceCard*> m_cards;
    int m_columns;
};

} // namespace rurevuru

#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class MetaStatCard;
class SheetData;
class SheetGridLayout;

// The overview section: six stat cards (player, alignment, experience, proficiency,
// inspiration, passive perception), three to a row from 720 wide, two from 420, else one.
class OverviewMeta : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 16;

    explicit OverviewMeta(const SheetData& sheet, QWidget* parent = nullptr);

    void refresh();
    const QList<MetaStatCard*>& cards() const { return m_cards; }
    SheetGridLayout* grid() const { return m_grid; }

    // The values in card order.
    static QStringList values(const SheetData& sheet);

private:
    const SheetData& m_sheet;
    QList<MetaStatCard*> m_cards;
    SheetGridLayout* m_grid;
};

} // namespace rurevuru

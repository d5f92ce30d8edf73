#pragma once

#include "data/json/json_util.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace rurevuru {

class EntryListBody;
class TextLabel;

// The twelve signs in a grid whose column count follows its own width; as tall as its rows.
class ZodiacGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 8;
    static constexpr qreal kCellRatio = 1.55;

    explicit ZodiacGrid(QWidget* parent = nullptr);

    // 6 columns from 900 pixels, 3 from 640, otherwise 2.
    static int columnsFor(int width);
    int columns() const { return columnsFor(width()); }
    const QList<QWidget*>& cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> m_cells;
};

// The astrology section: a button that adds a note, the sign guide, and the campaign's
// own omen and sign notes.
class AstrologyBody : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    AstrologyBody(const Json& items, Changed onChanged, QWidget* parent = nullptr);

    void setItems(const Json& items);

    ZodiacGrid* grid() const { return m_grid; }
    EntryListBody* notes() const { return m_notes; }
    TextLabel* nothingLabel() const { return m_nothing; }

private:
    Json m_items;
    Changed m_onChanged;
    ZodiacGrid* m_grid;
    EntryListBody* m_notes;
    TextLabel* m_nothing;
};

} // namespace rurevuru

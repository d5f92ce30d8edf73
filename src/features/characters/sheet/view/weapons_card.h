#pragma once

#include "data/sheet/sheet_reading.h"
#include "widgets/keyed_row_list.h"
#include "widgets/section_card.h"

#include <QList>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace rurevuru {

class SheetData;
class TextLabel;
class WeaponRowView;

// What one weapon line shows.
struct WeaponLine
{
    QString name;
    QString note; // empty: no note line
    QString attack;
    QString damage;
    bool operator==(const WeaponLine&) const = default;
};

// "Attacks & weapons": the weapon rows under a header of three columns (3 : 2 : 3), or a
// muted line when there are none, and the "Actions" button.
class WeaponsCard : public SectionCard
{
    Q_OBJECT

public:
    WeaponsCard(const SheetData& sheet, std::function<void()> onActions, QWidget* parent = nullptr);

    void refresh();
    QList<WeaponRowView*> rows() const { return m_rows->rows(); }
    TextLabel* emptyText() const { return m_empty; }

    static WeaponLine lineOf(const Json& row);

private:
    const SheetData& m_sheet;
    TextLabel* m_empty;
    QWidget* m_table;
    // Weapons have no identity of their own: a row belongs to its place in the list.
    std::unique_ptr<KeyedRowList<Json, WeaponRowView>> m_rows;
};

// One weapon line, drawn under a hairline.
class WeaponRowView : public QWidget
{
    Q_OBJECT

public:
    explicit WeaponRowView(QWidget* parent = nullptr);

    void setLine(const WeaponLine& line);
    TextLabel* nameText() const { return m_name; }
    TextLabel* noteText() const { return m_note; }
    TextLabel* attackText() const { return m_attack; }
    TextLabel* damageText() const { return m_damage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_name;
    TextLabel* m_note;
    TextLabel* m_attack;
    TextLabel* m_damage;
};

} // namespace rurevuru

#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace rurevuru {

class ChartCol;

// The whole turn at once: the opening questions, the end of the turn, and the three columns
// for another action, a weapon attack and a spell, with the sheet's weapons and spells as
// chips. Every box and chip opens the walk-through at its step; the chart keeps no state.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    // From this width on the columns stand side by side; narrower, they are stacked.
    static constexpr int kColumnsMinWidth = 800;

    using OpenGuide = std::function<void(const QString& step, const std::optional<QString>& pick)>;

    ChartView(const QStringList& weapons, const QStringList& spells, int spellAtk, int spellDc,
              OpenGuide onOpenGuide, QWidget* parent = nullptr);

    // The spell column's line on saving throws, with the sheet's DC and attack bonus.
    static QString saveLine(int spellAtk, int spellDc);

    bool columnsSideBySide() const;
    QList<ChartCol*> columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* node(const QString& label, int kind, const QString& step, bool stretch = false,
                  const QString& name = {});
    QWidget* chip(const QString& label, const QString& step, const QString& pick, const QString& name);
    QWidget* openingRow();
    QWidget* endRow();
    ChartCol* actionsColumn();
    ChartCol* weaponColumn(const QStringList& weapons);
    ChartCol* spellColumn(const QStringList& spells, int spellAtk, int spellDc);
    void fitColumns(int width);

    OpenGuide m_onOpenGuide;
    QBoxLayout* m_columnsLayout = nullptr;
    QList<ChartCol*> m_columns;
};

} // namespace rurevuru

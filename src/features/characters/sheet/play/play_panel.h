#pragma once

#include "data/json/json_fwd.h"
#include "data/sheet/sheet_data.h"
#include "widgets/app_card.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class Clock;
class IconView;
class PlayBlock;
class SheetData;
class SpellChip;
class TextLabel;
class WrapLayout;

// The card at the top of a sheet in view mode that players use at the table: hit points,
// hit dice, spell slots, spells cast today, resources and rests. It keeps no sheet values of
// its own: every control changes the shared sheet, tells the page, then shows the sheet again.
class PlayPanel : public AppCard
{
    Q_OBJECT

public:
    // From this width of the blocks' column on, hit points and hit dice stand side by side.
    static constexpr int kSideBySideWidth = 640;

    PlayPanel(SheetData& sheet, const Clock& clock, QString characterUuid, std::function<void()> onChanged,
              std::function<void(const QString&)> navigate, QWidget* parent = nullptr);
    ~PlayPanel() override;

    // "current / max · reset" for one tracker.
    static QString resourceLine(const Json& tracker);
    // Where "Actions" leads for a character identifier.
    static QString actionGuildLocation(const QString& characterUuid);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool topBlocksSideBySide() const;
    // Shows the sheet's current values in place.
    void refresh();

    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* hitDieField() const { return m_hitDie; }
    PlayBlock* hitPointsBlock() const { return m_hpBlock; }
    PlayBlock* hitDiceBlock() const { return m_hdBlock; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildHitPoints();
    QWidget* buildHitDice();
    void bump();
    void rest(bool longRest);
    int amount() const;
    void placeTopBlocks();
    // One spell level's slots, and one known spell with whether it was cast today.
    struct ShownSlot
    {
        int level = 0;
        SpellSlot slot;
        bool operator==(const ShownSlot&) const = default;
    };
    struct ShownChip
    {
        QString key;
        QString label;
        bool cast = false;
        bool operator==(const ShownChip&) const = default;
    };
    void makeLists(QVBoxLayout* slotRows, WrapLayout* chipRow, QVBoxLayout* resourceRows);
    QWidget* makeSlotRow(int level);
    void showSlot(QWidget* row, const ShownSlot& shown);
    QWidget* makeResourceRow(int index);
    void showResource(QWidget* row, const Json& tracker);
    void refreshSlots();
    void refreshChips();
    void refreshResources();

    SheetData& m_sheet;
    const Clock& m_clock;
    QString m_uuid;
    std::function<void()> m_onChanged;
    std::function<void(const QString&)> m_navigate;
    bool m_expanded = true;

    IconView* m_chevron = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_blocks = nullptr;
    QBoxLayout* m_topRow = nullptr;
    PlayBlock* m_hpBlock = nullptr;
    PlayBlock* m_hdBlock = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_hitDie = nullptr;
    QPushButton* m_spendDie = nullptr;
    PlayBlock* m_slotsBlock = nullptr;
    std::unique_ptr<KeyedRowList<ShownSlot>> m_slots;
    PlayBlock* m_chipsBlock = nullptr;
    std::unique_ptr<KeyedRowList<ShownChip, SpellChip>> m_chips;
    PlayBlock* m_resourcesBlock = nullptr;
    std::unique_ptr<KeyedRowList<Json>> m_resources;
};

} // namespace rurevuru

/*
 * Puts two text sections side by side and adds a strip of coin boxes to the second. All values
 * come from the "features_equipment" section of the sheet, and refresh rewrites the texts and the
 * coins together.
 */
#include "features/characters/sheet/view/features_equipment_row.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "features/characters/sheet/sheet_text_section.h"
#include "theme/spacing.h"

#include <QBoxLayout>

#include <array>

namespace rurevuru {
namespace {

// Each string is both the label on a box and the key of the stored amount, so changing one changes
// which value is read.
constexpr std::array<const char*, 5> kCoins{"cp", "sp", "ep", "gp", "pp"};

} // namespace

// The sections are created as arguments to the base class, before any member exists, and are then
// picked up from the column layout by position: 0 for features, 1 for equipment.
FeaturesEquipmentRow::FeaturesEquipmentRow(const SheetData& sheet, QWidget* parent)
    : TwoCol(new SheetTextSection(QStringLiteral("Features & traits")),
             new SheetTextSection(QStringLiteral("Equipment")), parent),
      m_sheet(sheet), m_features(static_cast<SheetTextSection*>(columns()->itemAt(0)->widget())),
      m_equipment(static_cast<SheetTextSection*>(columns()->itemAt(1)->widget()))
{
    setObjectName(QStringLiteral("sheetFeaturesEquipment"));
    auto* purses = new QWidget;
    auto* row = new QHBoxLayout(purses);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    for (const char* coin : kCoins) {
        auto* stat = new MiniStat(QString::fromLatin1(coin), QString());
        // Five equal boxes whatever their values ask for.
        stat->setSizePolicy(QSizePolicy::Ignored, stat->sizePolicy().verticalPolicy());
        m_coins.append(stat);
        row->addWidget(stat, 1);
    }
    // The coins join the section's existing layout, below its text; this needs the body to have a
    // box layout, as the cast gives null for another kind.
    auto* column = qobject_cast<QBoxLayout*>(m_equipment->body()->layout());
    column->addSpacing(space::lg);
    column->addWidget(purses);
    refresh();
}

void FeaturesEquipmentRow::refresh()
{
    m_features->setText(storedSheetText(m_sheet, "features_equipment", "features"));
    m_equipment->setText(storedSheetText(m_sheet, "features_equipment", "equipment"));
    for (std::size_t i = 0; i < kCoins.size(); ++i) {
        const QString amount = storedSheetText(m_sheet, "features_equipment", kCoins[i]);
        // A missing amount shows as "0", while a stored "15" is shown as it is.
        m_coins.at(qsizetype(i))->setValue(amount.isEmpty() ? QStringLiteral("0") : amount);
    }
}

} // namespace rurevuru

#include "moc_features_equipment_row.cpp"

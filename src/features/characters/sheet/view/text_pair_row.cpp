/*
 * Shows two texts of the sheet in a pair of titled cards, the choice of texts left to a function
 * given at construction. refresh() calls that function and puts the first text on the left, the
 * second on the right. StoryRow and ExtraRow add only their titles, function and object name.
 */
#include "features/characters/sheet/view/text_pair_row.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "features/characters/sheet/sheet_text_section.h"

namespace rurevuru {

TextPairRow::TextPairRow(const SheetData& sheet, const QString& leftTitle, const QString& rightTitle,
                         Texts texts, QWidget* parent)
    : TwoCol(new SheetTextSection(leftTitle), new SheetTextSection(rightTitle), parent), m_sheet(sheet),
      m_texts(std::move(texts))
{
    // The sections are made in the base-class initializer, before any member exists, so they are
    // fetched back from the layout. The casts rely on TwoCol keeping left and right in that order.
    m_left = static_cast<SheetTextSection*>(columns()->itemAt(0)->widget());
    m_right = static_cast<SheetTextSection*>(columns()->itemAt(1)->widget());
    refresh();
}

void TextPairRow::refresh()
{
    const auto [left, right] = m_texts(m_sheet);
    m_left->setText(left);
    m_right->setText(right);
}

StoryRow::StoryRow(const SheetData& sheet, QWidget* parent)
    : TextPairRow(
          sheet, QStringLiteral("Allies & organizations"), QStringLiteral("Backstory"),
          [](const SheetData& s) {
              return std::pair{s.alliesText(), storedSheetText(s, "story", "text")};
          },
          parent)
{
    setObjectName(QStringLiteral("sheetStory"));
}

ExtraRow::ExtraRow(const SheetData& sheet, QWidget* parent)
    : TextPairRow(
          sheet, QStringLiteral("Additional features"), QStringLiteral("Treasure"),
          [](const SheetData& s) {
              return std::pair{s.additionalFeaturesText(), s.treasureText()};
          },
          parent)
{
    setObjectName(QStringLiteral("sheetExtra"));
}

} // namespace rurevuru

#include "moc_text_pair_row.cpp"

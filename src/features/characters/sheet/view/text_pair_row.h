#pragma once

#include "features/characters/sheet/two_col.h"

#include <QString>

#include <functional>
#include <utility>

namespace rurevuru {

class SheetData;
class SheetTextSection;

// Two free texts of the sheet in two cards, side by side from 720 wide.
class TextPairRow : public TwoCol
{
    Q_OBJECT

public:
    using Texts = std::function<std::pair<QString, QString>(const SheetData&)>;

    TextPairRow(const SheetData& sheet, const QString& leftTitle, const QString& rightTitle, Texts texts,
                QWidget* parent = nullptr);

    void refresh();
    SheetTextSection* left() const { return m_left; }
    SheetTextSection* right() const { return m_right; }

private:
    const SheetData& m_sheet;
    Texts m_texts;
    SheetTextSection* m_left;
    SheetTextSection* m_right;
};

// "Allies & organizations" and "Backstory".
class StoryRow : public TextPairRow
{
    Q_OBJECT

public:
    explicit StoryRow(const SheetData& sheet, QWidget* parent = nullptr);
};

// "Additional features" and "Treasure".
class ExtraRow : public TextPairRow
{
    Q_OBJECT

public:
    explicit ExtraRow(const SheetData& sheet, QWidget* parent = nullptr);
};

} // namespace rurevuru

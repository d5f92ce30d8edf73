#pragma once

#include "widgets/section_card.h"

#include <string_view>

namespace rurevuru {

class SheetData;

// The value under key of a section of the sheet written as text; empty when absent.
QString storedSheetText(const SheetData& sheet, std::string_view section, std::string_view key);

// A card whose body is one free text with its line breaks, "—" when it is blank.
class SheetTextSection : public SectionCard
{
    Q_OBJECT

public:
    explicit SheetTextSection(const QString& title, QWidget* parent = nullptr);

    // Shows the text trimmed, or "—".
    void setText(const QString& text);
    TextLabel* textLabel() const { return m_text; }

private:
    TextLabel* m_text;
};

} // namespace rurevuru

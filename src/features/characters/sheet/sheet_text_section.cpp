/*
 * Reads one stored value of the sheet as text and provides a card that displays a text. The card
 * holds no link to the sheet, so a changed value shows only after another setText.
 */
#include "features/characters/sheet/sheet_text_section.h"

#include "data/sheet/sheet_data.h"
#include "theme/text_label.h"
#include "widgets/page_helpers.h"

#include <QBoxLayout>

namespace rurevuru {

QString storedSheetText(const SheetData& sheet, std::string_view section, std::string_view key)
{
    // Looks up the section first, then the key inside it.
    return sheet::readText(sheet::at(sheet::at(sheet.sections, section), key));
}

SheetTextSection::SheetTextSection(const QString& title, QWidget* parent)
    : SectionCard(title, QString(), new QWidget, nullptr, parent, SectionStyle::Sheet),
      m_text(new TextLabel(QString(), TextRole::BodyMedium))
{
    m_text->setWordWrap(true);
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_text);
}

void SheetTextSection::setText(const QString& text)
{
    m_text->setText(dash(text));
}

} // namespace rurevuru

#include "moc_sheet_text_section.cpp"

/*
 * Builds a card with five labelled texts in a two-column grid and, under a caption, a wrapping run
 * of pills for the sheet's languages. The constructor makes the widgets once and ends with
 * refresh(), which rereads the sheet and writes into those same widgets. Texts are tied to kFields
 * by position, so m_texts must keep the order and length of that array.
 */
#include "features/characters/sheet/view/personality_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/labeled_text.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/pill.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "features/characters/sheet/sheet_text_section.h"
#include "features/characters/sheet/two_col_grid.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/page_helpers.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>

#include <array>

namespace rurevuru {
namespace {

// The caption of one text and the key its value is stored under in the "personality" section.
struct Field
{
    const char* label;
    const char* key;
};

// Read down the two columns: Traits, Bond, Accent on the left, Ideal and Flaw on the right.
constexpr std::array<Field, 5> kFields{{
    {"Traits", "traits"},
    {"Ideal", "ideals"},
    {"Bond", "bonds"},
    {"Flaw", "flaws"},
    {"Accent", "accent"},
}};

} // namespace

PersonalityCard::PersonalityCard(const SheetData& sheet, QWidget* parent)
    : SectionCard(QStringLiteral("Personality"), QString(), new QWidget, nullptr, parent,
                  SectionStyle::Sheet),
      m_sheet(sheet), m_noLanguages(new TextLabel(QStringLiteral("\u2014"), TextRole::BodyMedium))
{
    setObjectName(QStringLiteral("sheetPersonality"));
    auto* grid = new TwoColGrid;
    // Each text keeps 12 of room below itself; the column adds none.
    grid->columns()->setItemGap(0);
    for (const Field& field : kFields) {
        auto* text = new LabeledText(QString::fromLatin1(field.label), QString());
        m_texts.append(text);
        grid->addItem(text);
    }
    auto* caption = new TextLabel(QStringLiteral("Languages"), TextRole::LabelSmall);
    styleSheetCaption(caption);
    m_noLanguages->setColorToken(&AppTokens::mutedForeground);
    auto* pills = new QWidget;
    // make ignores the language and returns a blank pill; the text comes only from update.
    m_pills = std::make_unique<KeyedRowList<QString, Pill>>(
        new WrapLayout(pills, space::md, space::md),
        KeyedRowList<QString, Pill>::Recipe{
            .key = {},
            .make = [](const QString&, int) { return new Pill(QString()); },
            .update = [](Pill* pill, const QString& text) { pill->setText(text); },
            .leave = {},
            .same = {},
        });
    m_pills->setEmptyState(m_noLanguages);

    // Widgets made above without a parent get one as they are added to this layout, and so are
    // owned by the card.
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(grid);
    column->addSpacing(space::md);
    column->addWidget(caption);
    column->addSpacing(space::md);
    column->addWidget(m_noLanguages);
    column->addWidget(pills);
    refresh();
}

void PersonalityCard::refresh()
{
    // Entry i of kFields fills entry i of m_texts: at i = 1 the value under "ideals" goes to the
    // text captioned "Ideal".
    for (std::size_t i = 0; i < kFields.size(); ++i)
        m_texts.at(qsizetype(i))->setValue(dash(storedSheetText(m_sheet, "personality", kFields[i].key)));
    const QStringList languages = m_sheet.languages();
    m_pills->apply(languages);
}

QStringList PersonalityCard::languagePills() const
{
    // Read from the pills, not the sheet, so a language added since the last refresh() is missing
    // here.
    QStringList texts;
    for (const Pill* pill : m_pills->rows())
        texts << pill->text();
    return texts;
}

} // namespace rurevuru

#include "moc_personality_card.cpp"

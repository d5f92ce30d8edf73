#pragma once

#include "widgets/section_card.h"

#include <QList>

namespace rurevuru {

class LabeledText;
class Pill;
class SheetData;
class TextLabel;
class WrapLayout;

// Traits, ideal, bond, flaw and accent in two columns, then the languages as pills.
class PersonalityCard : public SectionCard
{
    Q_OBJECT

public:
    explicit PersonalityCard(const SheetData& sheet, QWidget* parent = nullptr);

    void refresh();
    const QList<LabeledText*>& texts() const { return m_texts; }
    // The languages shown as pills, in order; empty when "—" stands instead.
    QStringList languagePills() const;
    TextLabel* noLanguages() const { return m_noLanguages; }

private:
    const SheetData& m_sheet;
    QList<LabeledText*> m_texts;
    TextLabel* m_noLanguages;
    WrapLayout* m_pillsLayout;
    QList<Pill*> m_pills;
};

} // namespace rurevuru

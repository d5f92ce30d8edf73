#pragma once

#include "features/docs/docs_guide_section.h"
#include "widgets/section_card.h"

#include <functional>

class QPushButton;

namespace rurevuru {

class StateContainer;

// The card of one guide section: its bullets or numbered steps, the note and the button
// row. Links and buttons go to their paths through go; the "Getting started" buttons
// follow the session for as long as the card lives.
class DocsGuideSectionCard : public SectionCard
{
    Q_OBJECT

public:
    using Navigate = std::function<void(const QString& location)>;

    DocsGuideSectionCard(const DocsGuideSection& section, StateContainer& container, Navigate go,
                         QWidget* parent = nullptr);

    const QString& sectionId() const { return m_id; }

private:
    static QWidget* buildBody(const DocsGuideSection& section, const Navigate& go);
    QWidget* buildCta(const DocsCta& cta);
    void applySession();

    StateContainer& m_container;
    Navigate m_go;
    QString m_id;
    QList<QPushButton*> m_signedOutButtons;
    QList<QPushButton*> m_signedInButtons;
};

} // namespace rurevuru

/*
 * Builds two stacked cards, a form that starts an encounter and a list of saved ones, and turns
 * what happens in them into this widget's own signals. The constructor makes and connects
 * everything once. Afterwards apply only feeds the list and shows or hides its card, so the text
 * in the name field stays untouched by a data update.
 */
#include "features/combat/no_active_encounter.h"

#include "features/combat/encounter_links.h"
#include "theme/spacing.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

NoActiveEncounter::NoActiveEncounter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("noActiveEncounter"));
    auto* form = new QWidget;
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    formColumn->setSpacing(space::lg);
    // A layout has no maximum width of its own, so the field and the button sit in a widget that
    // has one.
    auto* limit = new QWidget;
    limit->setMaximumWidth(kFormMaxWidth);
    auto* limitColumn = new QVBoxLayout(limit);
    limitColumn->setContentsMargins(0, 0, 0, 0);
    limitColumn->setSpacing(space::lg);
    AppTextFieldOptions nameOptions;
    nameOptions.label = QStringLiteral("Encounter name");
    nameOptions.initialValue = QStringLiteral("Encounter");
    m_name = new AppTextField(nameOptions);
    m_name->setObjectName(QStringLiteral("encounterName"));
    QPushButton* start = appButton(QStringLiteral("Start encounter"),
                                   {.variant = ButtonVariant::Filled, .icon = IconId("swords")});
    start->setObjectName(QStringLiteral("startEncounter"));
    limitColumn->addWidget(m_name);
    // The alignment keeps the button at its own width, where the column would otherwise stretch it
    // as wide as the field.
    limitColumn->addWidget(start, 0, Qt::AlignLeft);
    auto* limitRow = new QHBoxLayout;
    // The limited widget takes the width first, up to 448. The stretch after it takes what is
    // left, which holds the form at the left edge of a wide card.
    limitRow->addWidget(limit, 1);
    limitRow->addStretch(0);
    formColumn->addLayout(limitRow);
    auto* startCard = new SectionCard(
        QStringLiteral("No active encounter"),
        QStringLiteral(
            "Start a fight when initiative is called. Add the party and foes, then track turns and HP here."),
        form);
    startCard->setObjectName(QStringLiteral("startCard"));
    // The click reads the field at that moment, and submitting the field hands over its text. Both
    // end in the same signal, so a listener needs no second path for the keyboard.
    connect(start, &QPushButton::clicked, this, [this] { emit startRequested(m_name->text()); });
    connect(m_name, &AppTextField::submitted, this,
            [this](const QString& text) { emit startRequested(text); });

    auto* linksBox = new QWidget;
    auto* linksColumn = new QVBoxLayout(linksBox);
    linksColumn->setContentsMargins(space::xl - space::sm, space::md, space::xl, space::xl);
    m_links = new EncounterLinks;
    m_links->setObjectName(QStringLiteral("savedEncounterLinks"));
    linksColumn->addWidget(m_links);
    m_saved = new SectionCard(QStringLiteral("Saved encounters"),
                              QStringLiteral("Open a past fight to read what happened."), linksBox);
    m_saved->setObjectName(QStringLiteral("savedEncountersCard"));
    // Signals are joined to signals here, so a listener connects to this widget and need not know
    // the list inside.
    connect(m_links, &EncounterLinks::opened, this, &NoActiveEncounter::opened);
    connect(m_links, &EncounterLinks::pinToggled, this, &NoActiveEncounter::pinToggled);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    // The cards were made without a parent; adding them to this layout makes them children of the
    // widget, which then deletes them with itself.
    column->addWidget(startCard);
    column->addWidget(m_saved);
}

void NoActiveEncounter::apply(const std::vector<Encounter>& others,
                              const std::map<QString, std::int64_t>& counts,
                              const std::vector<EntityPin>& pins)
{
    // With no saved encounter the whole card goes, heading included. The list still gets the empty
    // data, so it does not fall behind while hidden.
    m_saved->setVisible(!others.empty());
    m_links->apply(others, counts, pins);
}

} // namespace rurevuru

#include "moc_no_active_encounter.cpp"

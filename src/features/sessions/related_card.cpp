/*
 * Shows the session's free cross-links, each a label with a note, and lets the user add and remove
 * them. The typed texts live in the host's page state, the links in the host's document. add() and
 * remove() change the document and have the host persist it, but leave the row list alone. The
 * rows follow when render() is called with entries that differ from those last shown.
 */
#include "features/sessions/related_card.h"

#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_entry_list.h"
#include "features/sessions/session_tools.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

RelatedCard::RelatedCard(SessionToolHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("relatedCard"));
    SessionDetailScreenState& state = host.pageState();
    m_related = new SessionEntryList({.removable = true});
    m_related->setObjectName(QStringLiteral("relatedList"));
    // The signal's row number goes straight to remove(), which reads it as a position in m_shown.
    connect(m_related, &SessionEntryList::removeClicked, this, &RelatedCard::remove);
    m_empty =
        mutedText(QStringLiteral("No related entries yet."), TypeRole::Body, QStringLiteral("relatedEmpty"));

    AppTextFieldOptions labelOptions;
    labelOptions.label = QStringLiteral("Link to");
    labelOptions.hint = QStringLiteral("Place, lore, or timeline…");
    auto* label = new AppTextField(labelOptions);
    label->setObjectName(QStringLiteral("relatedLabel"));
    AppTextFieldOptions noteOptions;
    noteOptions.label = QStringLiteral("Note");
    noteOptions.hint = QStringLiteral("Optional (e.g. appeared in)");
    auto* note = new AppTextField(noteOptions);
    note->setObjectName(QStringLiteral("relatedNote"));
    // From here on add() reads and clears both fields through the page state, which is why the
    // widgets need no members.
    state.bind(SessionField::relatedLabel, label);
    state.bind(SessionField::relatedNote, note);
    auto* addButton = appButton(QStringLiteral("Add link"), {.variant = ButtonVariant::Outlined});
    addButton->setObjectName(QStringLiteral("addRelated"));
    connect(addButton, &QPushButton::clicked, this, &RelatedCard::add);
    auto* form = new QHBoxLayout;
    form->setSpacing(space::md);
    // The two fields share the spare width equally and the button keeps its own. Bottom alignment
    // puts the button level with the fields' lower edges, whatever their heights.
    form->addWidget(label, 1, Qt::AlignBottom);
    form->addWidget(note, 1, Qt::AlignBottom);
    form->addWidget(addButton, 0, Qt::AlignBottom);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addWidget(m_related);
    column->addWidget(m_empty);
    column->addLayout(form);

    m_card = new SessionCard(QStringLiteral("Related"),
                             QStringLiteral("Cross-links to places, lore, timeline, and sessions."), body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

void RelatedCard::render(const SessionView& view)
{
    // Entries are compared by their whole content, so an edited note also rebuilds the rows. The
    // flag lets the first call through even when there are no links, because the visibility below
    // must be set once.
    if (m_rendered && view.meta.related == m_shown)
        return;
    m_rendered = true;
    m_shown = view.meta.related;
    m_related->apply(SessionEntryList::rowsOf(m_shown, [](const Json& entry) {
        // Trimmed for display, so a note of blanks counts as none and the row shows a dash.
        const QString note = SessionTools::textOr(entry, "note", QString()).trimmed();
        return SessionEntryRow{{},
                               SessionTools::textOr(entry, "label", QStringLiteral("Related")),
                               note.isEmpty() ? QStringLiteral("—") : note};
    }));
    m_related->setVisible(!m_shown.empty());
    m_empty->setVisible(m_shown.empty());
}

void RelatedCard::add()
{
    SessionDetailScreenState& state = m_host.pageState();
    const QString label = state.text(SessionField::relatedLabel).trimmed();
    // A label of blanks is empty after trimming, so the press does nothing and the note stays
    // typed.
    if (label.isEmpty())
        return;
    Json entry = Json::object();
    entry["label"] = label.toStdString();
    // The note is stored even when empty; render() puts the dash in its place, so the dash never
    // reaches the document.
    entry["note"] = state.text(SessionField::relatedNote).trimmed().toStdString();
    // Added at the end, so links keep the order in which they were made, unlike polls, where the
    // newest comes first.
    m_host.document().related.push_back(std::move(entry));
    // Persisting may destroy this card, and the pointer is null then. The fields are cleared only
    // after success, so a failed attempt loses no typed text.
    QPointer<RelatedCard> self(this);
    if (!m_host.persist() || !self)
        return;
    state.setText(SessionField::relatedLabel, QString());
    state.setText(SessionField::relatedNote, QString());
}

void RelatedCard::remove(int row)
{
    // The row counts in m_shown, the list the user clicked in, while the document may have changed
    // since. Both are handed over for that reason, and when nothing was removed there is nothing
    // to persist.
    if (!SessionTools::removeShown(m_host.document().related, m_shown, row))
        return;
    m_host.persist();
}

} // namespace rurevuru

#include "moc_related_card.cpp"

/*
 * Builds the card with the session's four note fields and its save button. The constructor binds
 * the fields to the page's shared state, which fills them and from then on reads the typing
 * straight from them, so the card keeps no pointers to them. Saving therefore passes no text
 * along: save() asks the host to persist the page and confirms only when that succeeded and the
 * card still exists.
 */
#include "features/sessions/session_notes_card.h"

#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_tool_card.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/snack_bar.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

namespace {

AppTextField* noteField(const QString& label, const QString& hint, int minLines, int maxLines,
                        const char* name)
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    // A single-line field leaves minLines at the option's default; of the four fields here only
    // the summary, with a maximum of 1, does so.
    if (maxLines > 1)
        options.minLines = minLines;
    options.maxLines = maxLines;
    auto* field = new AppTextField(options);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

SessionNotesCard::SessionNotesCard(SessionToolHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("sessionNotesCard"));
    // Taken from the host, not created here, so texts the state already holds can appear in the
    // new fields.
    SessionDetailScreenState& state = host.pageState();
    auto* summary = noteField(QStringLiteral("Summary"), QStringLiteral("One-line overview for the table"), 1,
                              1, "sessionSummary");
    auto* recap = noteField(QStringLiteral("Recap"),
                            QStringLiteral("What happened this session — plot beats, NPCs met, clues found, "
                                           "treasure claimed…"),
                            5, 10, "sessionRecap");
    auto* prep = noteField(QStringLiteral("Prep notes"),
                           QStringLiteral("Prep, reminders, and scratch notes for next time…"), 4, 8,
                           "sessionPrepNotes");
    // Has no label of its own, because the heading row with the badge, built below, stands in for
    // it.
    auto* gm = noteField(QString(),
                         QStringLiteral("Secrets, next-session hooks, and prep the table should not see…"), 4,
                         8, "sessionGmNotes");
    // Binding writes the text held so far into the field, so it replaces anything set on the field
    // before. Each field must be bound under its own name, since that decides which part of the
    // session its text is stored in.
    state.bind(SessionField::summary, summary);
    state.bind(SessionField::recap, recap);
    state.bind(SessionField::prepNotes, prep);
    state.bind(SessionField::gmNotes, gm);

    auto* gmHeading = new TextLabel(QStringLiteral("GM notes"), TextRole::BodyMedium);
    applyRole(gmHeading, TypeRole::Strong);
    auto* gmRow = new QHBoxLayout;
    gmRow->setContentsMargins(0, 0, 0, 0);
    gmRow->setSpacing(space::md);
    gmRow->addWidget(gmHeading, 0, Qt::AlignVCenter);
    gmRow->addWidget(new AppBadge(QStringLiteral("GM only"), AppBadgeVariant::secondary), 0,
                     Qt::AlignVCenter);
    // Takes up the spare width, so that the badge stays next to the heading.
    gmRow->addStretch(1);

    auto* saveButton = appButton(QStringLiteral("Save notes"), {.variant = ButtonVariant::Filled});
    saveButton->setObjectName(QStringLiteral("saveSessionNotes"));
    connect(saveButton, &QPushButton::clicked, this, &SessionNotesCard::save);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addWidget(summary);
    column->addWidget(recap);
    column->addWidget(prep);
    column->addLayout(gmRow);
    column->addWidget(gm);
    column->addWidget(
        mutedText(QStringLiteral("Hidden from campaign members — only the campaign owner can see these.")));
    // The alignment keeps the button at its own width; without it the column would offer it the
    // full width.
    column->addWidget(saveButton, 0, Qt::AlignLeft);

    m_card = new SessionCard(
        QStringLiteral("Session notes"),
        QStringLiteral("Summary for the table, a full recap, prep notes, and optional GM-only secrets."),
        body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

void SessionNotesCard::save()
{
    // Guards against the card being destroyed while the host persists. The check below reads it
    // only after persist() has returned true, since asking earlier would say nothing about what
    // happened during the call.
    QPointer<SessionNotesCard> self(this);
    if (!m_host.persist() || !self)
        return;
    // Reached only after a successful write; when persist() returns false, this card shows no
    // message of its own.
    showSnackBar(this, QStringLiteral("Session notes saved"));
}

} // namespace rurevuru

#include "moc_session_notes_card.cpp"

/*
 * Shows the session's polls and turns the filled-in form into a new one. What the user has typed
 * and chosen lives in the host's page state, the polls themselves in the host's document. Form
 * signals write to the state, and showChoices() copies it back to the widgets. create() checks the
 * input, adds the poll and persists it, while the list below changes only when render() gets a
 * view with other polls.
 */
#include "features/sessions/polls_card.h"

#include "features/sessions/new_poll_form.h"
#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_entry_list.h"
#include "features/sessions/session_tools.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/number_field_check.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>

namespace rurevuru {

namespace {

// The two values the card stores in pollFormOpen. Any other text there reads as closed, and no
// value means the user has not decided yet.
const QString kOpen = QStringLiteral("on");
const QString kClosed = QStringLiteral("off");

} // namespace

PollsCard::PollsCard(SessionToolHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("pollsCard"));
    SessionDetailScreenState& state = host.pageState();
    m_form = new NewPollForm;
    // Bound fields are read and cleared through the page state; create() never asks the widgets
    // for their text.
    state.bind(SessionField::pollQuestion, m_form->questionField());
    state.bind(SessionField::pollOptions, m_form->optionsField());
    connect(m_form, &NewPollForm::toggleRequested, this, &PollsCard::toggleForm);
    connect(m_form, &NewPollForm::typeChosen, this, [this](const QString& type) {
        // The state is written first because showChoices() reads from it; the other way round, the
        // select would jump back to the old type.
        m_host.pageState().pollType = type;
        showChoices();
    });
    connect(m_form, &NewPollForm::multiChosen, this, [this](bool multi) {
        m_host.pageState().pollMulti = multi;
        showChoices();
    });
    connect(m_form, &NewPollForm::createRequested, this, &PollsCard::create);
    // A message under a field goes once what is typed there would do; a new one comes only
    // with the next "Create poll".
    connect(m_form->questionField(), &AppTextField::textChanged, this, [this](const QString& text) {
        if (SessionTools::pollQuestionProblem(text).isEmpty())
            setFieldError(m_form->questionField(), QString());
    });
    connect(m_form->optionsField(), &AppTextField::textChanged, this, [this](const QString& text) {
        // Cleaned as in create(), so the message is judged by the list that would be stored.
        if (SessionTools::pollOptionsProblem(SessionTools::cleanPollOptions(text)).isEmpty())
            setFieldError(m_form->optionsField(), QString());
    });

    m_polls = new SessionEntryList({});
    m_polls->setObjectName(QStringLiteral("pollList"));
    m_empty = mutedText(QStringLiteral("No polls yet-start one above."), TypeRole::Body,
                        QStringLiteral("pollsEmpty"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addWidget(m_form);
    column->addWidget(m_polls);
    column->addWidget(m_empty);

    m_card = new SessionCard(
        QStringLiteral("Polls"),
        QStringLiteral("Quick votes for party decisions, food, or anything else the table needs to settle."),
        body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // Takes over a type and check mark already in the page state. Whether the form is open is left
    // to render().
    showChoices();
}

bool PollsCard::formShownOpen() const
{
    const std::optional<QString>& open = m_host.pageState().pollFormOpen;
    // With no stored choice, a session without polls shows the form open, and the first poll in
    // the document closes it.
    return open ? *open == kOpen : m_host.document().polls.empty();
}

void PollsCard::toggleForm()
{
    // Flips what is shown, not what is stored. With no stored choice and no polls the form shows
    // open, so the first press stores "off".
    m_host.pageState().pollFormOpen = formShownOpen() ? kClosed : kOpen;
    m_form->setOpen(formShownOpen());
}

void PollsCard::showChoices()
{
    const SessionDetailScreenState& state = m_host.pageState();
    m_form->setType(state.pollType);
    m_form->setMulti(state.pollMulti);
}

void PollsCard::render(const SessionView& view)
{
    // Done before the early return, since the page state can change while the polls stay the same.
    showChoices();
    m_form->setOpen(formShownOpen());
    // Without m_rendered, a first view with no polls would equal the empty m_shown, and the list
    // and the empty text would never get their visibility.
    if (m_rendered && view.meta.polls == m_shown)
        return;
    m_rendered = true;
    m_shown = view.meta.polls;
    m_polls->apply(SessionEntryList::rowsOf(m_shown, [](const Json& poll) {
        return SessionEntryRow{{}, SessionTools::pollLine(poll), {}};
    }));
    m_polls->setVisible(!m_shown.empty());
    m_empty->setVisible(m_shown.empty());
}

void PollsCard::create()
{
    SessionDetailScreenState& state = m_host.pageState();
    const QString question = state.text(SessionField::pollQuestion).trimmed();
    const QStringList options = SessionTools::cleanPollOptions(state.text(SessionField::pollOptions));
    // A poll that cannot be made says why at the field that keeps it back.
    const QString questionProblem = SessionTools::pollQuestionProblem(question);
    const QString optionsProblem = SessionTools::pollOptionsProblem(options);
    // Both messages are set on each attempt, so both fields can complain at once and an empty
    // problem clears an old message.
    setFieldError(m_form->questionField(), questionProblem);
    setFieldError(m_form->optionsField(), optionsProblem);
    if (!questionProblem.isEmpty() || !optionsProblem.isEmpty())
        return;
    Json entry = Json::object();
    entry["type"] = state.pollType.toStdString();
    entry["multi"] = state.pollMulti;
    entry["question"] = question.toStdString();
    Json list = Json::array();
    for (const QString& option : options)
        list.push_back(option.toStdString());
    entry["options"] = std::move(list);
    entry["at"] = m_host.actionTime().toStdString();
    SessionHubMeta& meta = m_host.document();
    // New polls go to the front, which gives the newest-first order of the list.
    meta.polls.insert(meta.polls.begin(), std::move(entry));
    // The card may be destroyed while the host persists. QPointer turns null then, and no member
    // is touched afterwards. If persisting fails, the form keeps its input for another try.
    QPointer<PollsCard> self(this);
    if (!m_host.persist() || !self)
        return;
    // Only the question is emptied; the options, the type and the check mark stay in the page
    // state for the next poll.
    state.setText(SessionField::pollQuestion, QString());
    // Stored as well as shown, so the next render() does not open the form again.
    state.pollFormOpen = kClosed;
    m_form->setOpen(false);
}

} // namespace rurevuru

#include "moc_polls_card.cpp"

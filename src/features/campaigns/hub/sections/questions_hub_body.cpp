/*
 * Shows a list of questions and takes new ones through a text field and a button. The list is a
 * JSON array kept in m_items: setItems() replaces it and hands it to the row list, which gets its
 * widgets from makeQuestion(). ask() leaves both m_items and the rows as they are. It builds a
 * longer copy and passes that to the onChanged callback, so a new question appears here only once
 * setItems() is called with the new list.
 */
#include "features/campaigns/hub/sections/questions_hub_body.h"

#include "data/documents/campaign_hub.h"

#include "platform/clock.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/row_stack_layout.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

QuestionsHubBody::QuestionsHubBody(const Json& items, const Clock& clock, Changed onChanged, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("questionsHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppTextFieldOptions options;
    options.label = QStringLiteral("Ask a question");
    options.hint = QStringLiteral("Can my character have met the miller before session one?");
    options.minLines = 3;
    options.maxLines = 5;
    m_field = new AppTextField(options);
    m_field->setObjectName(QStringLiteral("questionField"));
    column->addWidget(m_field);
    column->addSpacing(space::lg);
    auto* askButton = appButton(QStringLiteral("Ask the GM"),
                                {.variant = ButtonVariant::Filled, .icon = IconId("circle-help")});
    askButton->setObjectName(QStringLiteral("questionAsk"));
    connect(askButton, &QPushButton::clicked, this, &QuestionsHubBody::ask);
    column->addWidget(askButton, 0, Qt::AlignLeft);
    column->addSpacing(space::xl);
    m_empty = new TextLabel(
        QStringLiteral("No questions yet. Players can ask here instead of burying it in personal notes."),
        TextRole::BodyMedium);
    m_empty->setObjectName(QStringLiteral("questionsEmpty"));
    m_empty->setTextFont(roleFont(TypeRole::Body));
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);
    auto* rows = new RowStackLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(space::mdLg);
    column->addLayout(rows);
    // Only make is filled in. It drops the position, since a question row has no button that would
    // have to find its entry again.
    m_rows = std::make_unique<KeyedRowList<Json>>(
        rows, KeyedRowList<Json>::Recipe{.key = {},
                                         .make = [this](const Json& item, int) { return makeQuestion(item); },
                                         .update = {},
                                         .leave = {},
                                         .same = {}});
    m_rows->setEmptyState(m_empty);
    // Has to come last: setItems() works through m_rows, which exists only from here on.
    setItems(items);
}

QuestionsHubBody::~QuestionsHubBody() = default;

// A null status counts as missing. An empty string is not null, so it goes through textForm() and
// does not turn into "Open".
QString QuestionsHubBody::statusOf(const Json& question)
{
    const Json& value = json::member(question, "status");
    return value.is_null() ? QStringLiteral("Open") : campaignHub::textForm(value);
}

QWidget* QuestionsHubBody::question(int position) const
{
    return m_rows->row(position);
}

int QuestionsHubBody::questionCount() const
{
    return m_rows->size();
}

// Builds the row from the question as it is now and keeps no link to the JSON. The block has no
// parent yet; it is handed back to the row list that asked for it.
QWidget* QuestionsHubBody::makeQuestion(const Json& question)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("questionBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppBadge(statusOf(question), AppBadgeVariant::secondary), 0, Qt::AlignLeft);
    column->addSpacing(space::sm);
    auto* body = new TextLabel(campaignHub::textForm(json::member(question, "body")), TextRole::BodyMedium);
    body->setObjectName(QStringLiteral("questionText"));
    body->setWordWrap(true);
    column->addWidget(body);
    const QString answer = campaignHub::textForm(json::member(question, "answer"));
    // Trimming serves the test only: an answer of two spaces adds neither a label nor the gap
    // above it, while a real answer is shown with its spaces as stored.
    if (!answer.trimmed().isEmpty()) {
        column->addSpacing(space::sm);
        auto* label = new TextLabel(answer, TextRole::BodyMedium);
        label->setObjectName(QStringLiteral("questionAnswer"));
        label->setColorToken(&AppTokens::mutedForeground);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    return block;
}

// Anything but an array becomes an empty one, so m_items is an array at all times and ask() can
// append to a copy of it without checking.
void QuestionsHubBody::setItems(const Json& items)
{
    m_items = items.is_array() ? items : Json::array();
    m_rows->apply(m_items);
}

void QuestionsHubBody::ask()
{
    // A text of nothing but spaces or line breaks ends here, with the field left as typed and no
    // callback made.
    const QString text = m_field->text().trimmed();
    if (text.isEmpty())
        return;
    Json list = m_items;
    Json question = Json::object();
    question["body"] = json::fromQString(text);
    question["status"] = "Open";
    question["at"] = json::fromQString(m_clock.localNow().toIso());
    // Goes to the end, which keeps the list oldest first.
    list.push_back(std::move(question));
    // The field is cleared before the callback runs, so the method touches no member after handing
    // control to the owner.
    m_field->setText(QString());
    m_onChanged(std::move(list));
}

} // namespace rurevuru

#include "moc_questions_hub_body.cpp"

/*
 * Lets a player write a note and lists the notes already posted, each with a button that deletes
 * it. Posting and deleting work alike: each builds a changed copy of m_items and passes it to the
 * callback, leaving m_items as it was. The feed changes when setItems is called with the new list,
 * which it hands to the row list, and makeNote turns an entry into a box.
 */
#include "features/campaigns/hub/sections/campaign_notes_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "features/campaigns/hub/hub_box.h"
#include "platform/clock.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"
#include "widgets/row_stack_layout.h"

#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

// The clock is kept by reference, so it must outlive this widget. The callback is called without a
// check and must not be empty.
CampaignNotesHubBody::CampaignNotesHubBody(const Json& items, const QString& author, const Clock& clock,
                                           Changed onChanged, QWidget* parent)
    : QWidget(parent), m_author(author), m_clock(clock), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("campaignNotesHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new TextLabel(QStringLiteral("Add a note"), TextRole::TitleSmall);
    heading->setTextFont(roleFont(TypeRole::Strong));
    column->addWidget(heading);
    column->addSpacing(space::md);
    AppTextFieldOptions options;
    options.hint = QStringLiteral("Session zero agreements, faction goals, travel pace…");
    options.minLines = 3;
    options.maxLines = 6;
    m_field = new AppTextField(options);
    m_field->setObjectName(QStringLiteral("campaignNoteField"));
    column->addWidget(m_field);
    column->addSpacing(space::lg);
    auto* postButton =
        appButton(QStringLiteral("Post note"), {.variant = ButtonVariant::Filled, .icon = IconId("send")});
    postButton->setObjectName(QStringLiteral("campaignNotePost"));
    connect(postButton, &QPushButton::clicked, this, &CampaignNotesHubBody::post);
    column->addWidget(postButton, 0, Qt::AlignLeft);
    column->addSpacing(space::xl);
    m_empty = new TextLabel(QStringLiteral("No shared notes yet."), TextRole::BodyMedium);
    m_empty->setObjectName(QStringLiteral("campaignNotesEmpty"));
    m_empty->setTextFont(roleFont(TypeRole::Body));
    m_empty->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(m_empty);
    auto* rows = new RowStackLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(space::lg);
    column->addLayout(rows);
    m_rows = std::make_unique<KeyedRowList<Json>>(
        rows, KeyedRowList<Json>::Recipe{
                  .key = {},
                  .make = [this](const Json& item, int position) { return makeNote(item, position); },
                  .update = {},
                  .leave = {},
                  .same = {}});
    // The row list is given the message before the first setItems, so the first apply already
    // knows of it.
    m_rows->setEmptyState(m_empty);
    setItems(items);
}

CampaignNotesHubBody::~CampaignNotesHubBody() = default;

QString CampaignNotesHubBody::authorOf(const Json& note)
{
    // A null author gives the fallback, but an author stored as an empty string is shown as empty.
    const Json& author = json::member(note, "author");
    return author.is_null() ? QStringLiteral("Player") : campaignHub::textForm(author);
}

QString CampaignNotesHubBody::timeOf(const Json& note)
{
    const QString at = campaignHub::textForm(json::member(note, "at"));
    // The post method stores UTC, so the time is converted to the reader's zone before formatting.
    // The fixed locale keeps month names and AM/PM in English whatever the system language; 20:05
    // local time reads 8:05 PM.
    if (const std::optional<Timestamp> time = Timestamp::parse(at)) {
        return QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(time->toLocal().toDateTime(), QStringLiteral("MMM d, yyyy h:mm AP"));
    }
    return dash(at);
}

QWidget* CampaignNotesHubBody::note(int position) const
{
    return m_rows->row(position);
}

int CampaignNotesHubBody::noteCount() const
{
    return m_rows->size();
}

QWidget* CampaignNotesHubBody::makeNote(const Json& note, int position)
{
    auto* box = new HubBox(8, 12);
    box->setObjectName(QStringLiteral("campaignNote"));
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto* author = new TextLabel(authorOf(note), TextRole::BodyMedium);
    author->setObjectName(QStringLiteral("campaignNoteAuthor"));
    author->setTextFont(roleFont(TypeRole::Strong));
    // The author takes all the spare width, which pushes the Delete button to the right edge.
    top->addWidget(author, 1);
    auto* remove = appButton(QStringLiteral("Delete"), {.variant = ButtonVariant::Text});
    remove->setObjectName(QStringLiteral("campaignNoteDelete"));
    connect(remove, &QPushButton::clicked, this, [this, position] {
        // The position is the one the box was built with, while the list is read at the moment of
        // the click. The bounds check keeps an index beyond the end of a shorter list from
        // reaching erase.
        Json list = m_items;
        if (position < int(list.size()))
            list.erase(list.begin() + position);
        m_onChanged(std::move(list));
    });
    top->addWidget(remove, 0, Qt::AlignVCenter);
    box->column()->addLayout(top);
    auto* time = new TextLabel(timeOf(note), TextRole::BodyMedium);
    time->setObjectName(QStringLiteral("campaignNoteTime"));
    time->setTextFont(roleFont(TypeRole::Caption));
    time->setColorToken(&AppTokens::mutedForeground);
    box->column()->addWidget(time);
    box->column()->addSpacing(space::md);
    auto* body = new TextLabel(campaignHub::textForm(json::member(note, "body")), TextRole::BodyMedium);
    body->setObjectName(QStringLiteral("campaignNoteBody"));
    body->setWordWrap(true);
    box->column()->addWidget(body);
    return box;
}

void CampaignNotesHubBody::setItems(const Json& items)
{
    m_items = items.is_array() ? items : Json::array();
    m_rows->apply(m_items);
}

void CampaignNotesHubBody::post()
{
    // Input of spaces and line breaks only is treated as empty: nothing is posted and the field
    // keeps its text. Otherwise the trimmed text is what gets stored.
    const QString text = m_field->text().trimmed();
    if (text.isEmpty())
        return;
    Json note = Json::object();
    note["author"] = json::fromQString(m_author);
    note["body"] = json::fromQString(text);
    note["at"] = json::fromQString(m_clock.utcNow().toIso());
    // The new note goes in first and the old ones follow in their order, which is what keeps the
    // feed newest first. Posting C onto B, A gives C, B, A.
    Json list = Json::array();
    list.push_back(std::move(note));
    for (const Json& item : m_items)
        list.push_back(item);
    // The field is cleared before the callback runs, so the note's text has to be copied out of it
    // by this point.
    m_field->setText(QString());
    m_onChanged(std::move(list));
}

} // namespace rurevuru

#include "moc_campaign_notes_hub_body.cpp"

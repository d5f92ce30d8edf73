/*
 * Shows a list of reminders, each with a tick box and a Remove button, below two fields for adding
 * one. The list is the JSON array m_items, which only setItems() replaces. Adding, ticking and
 * removing each work on a copy and pass the whole changed list to the onChanged callback, so the
 * stored list here stays the same until setItems() brings the new one. Rows find their entry by
 * position in m_items.
 */
#include "features/campaigns/hub/sections/reminders_hub_body.h"

#include "data/documents/campaign_hub.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"
#include "widgets/row_stack_layout.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// One reminder: its check item and its Remove button inside one outline, so the button
// reads as part of the reminder it removes.
class ReminderRow : public QWidget
{
public:
    using QWidget::QWidget;

    // The outline's rectangle: the row less its gap above and below.
    QRect outline() const { return rect().adjusted(0, space::sm, 0, -space::sm); }

protected:
    // Draws the border only: the fill is transparent, so whatever lies behind the row shows
    // through. The colour is looked up at each paint and therefore follows the theme.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintRoundedBox(painter, QRectF(outline()), 8, Qt::transparent, tokensFor(this).border);
    }
};

} // namespace

RemindersHubBody::RemindersHubBody(const Json& items, Changed onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("remindersHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppTextFieldOptions text;
    text.label = QStringLiteral("Add a reminder");
    text.hint = QStringLiteral("Ask about the missing signet ring next session…");
    text.minLines = 3;
    text.maxLines = 5;
    m_text = new AppTextField(text);
    m_text->setObjectName(QStringLiteral("reminderText"));
    column->addWidget(m_text);
    column->addSpacing(space::lg);
    AppTextFieldOptions due;
    due.label = QStringLiteral("Due (optional)");
    due.hint = QStringLiteral("mm/dd/yyyy");
    m_due = new AppTextField(due);
    m_due->setObjectName(QStringLiteral("reminderDue"));
    column->addWidget(m_due);
    column->addSpacing(space::lg);
    auto* addButton = appButton(QStringLiteral("Add reminder"),
                                {.variant = ButtonVariant::Filled, .icon = IconId("bell-plus")});
    addButton->setObjectName(QStringLiteral("reminderAdd"));
    connect(addButton, &QPushButton::clicked, this, &RemindersHubBody::add);
    column->addWidget(addButton, 0, Qt::AlignLeft);
    column->addSpacing(space::xl);
    m_empty =
        new TextLabel(QStringLiteral("No reminders yet. Use this for prep notes, session follow-ups, and "
                                     "“don’t forget” items."),
                      TextRole::BodyMedium);
    m_empty->setObjectName(QStringLiteral("remindersEmpty"));
    m_empty->setTextFont(roleFont(TypeRole::Body));
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);
    auto* rows = new RowStackLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    // No spacing is needed here, because each row's outline already stays space::sm away from its
    // top and bottom edge; two neighbours end up twice that apart.
    rows->setSpacing(0);
    column->addLayout(rows);
    // Unlike a plain display row, a reminder needs its position, which its two handlers use to
    // find the entry.
    m_rows = std::make_unique<KeyedRowList<Json>>(
        rows, KeyedRowList<Json>::Recipe{
                  .key = {},
                  .make = [this](const Json& item, int position) { return makeRow(item, position); },
                  .update = {},
                  .leave = {},
                  .same = {}});
    m_rows->setEmptyState(m_empty);
    // Fills the rows, so it must follow the creation of m_rows and its empty state.
    setItems(items);
}

RemindersHubBody::~RemindersHubBody() = default;

// The fallback depends on null, not on emptiness: an empty "body" string gives an empty title even
// when "name" holds text.
QString RemindersHubBody::titleOf(const Json& reminder)
{
    const Json& body = json::member(reminder, "body");
    return campaignHub::textForm(body.is_null() ? json::member(reminder, "name") : body);
}

// Here too only a null "due" leads to "notes". A reminder added without a due text stores an empty
// string in both, and so shows the dash.
QString RemindersHubBody::subtitleOf(const Json& reminder)
{
    const Json& due = json::member(reminder, "due");
    return dash(campaignHub::textForm(due.is_null() ? json::member(reminder, "notes") : due).trimmed());
}

// The type is tested first, so get<bool>() is asked of a boolean only. The string "true" or the
// number 1 counts as not done.
bool RemindersHubBody::isDone(const Json& reminder)
{
    const Json& done = json::member(reminder, "done");
    return done.is_boolean() && done.get<bool>();
}

QWidget* RemindersHubBody::reminder(int position) const
{
    return m_rows->row(position);
}

int RemindersHubBody::reminderCount() const
{
    return m_rows->size();
}

// The handlers keep the position rather than the reminder and look into m_items at the moment of
// the click. The position must therefore match the list that was last set.
QWidget* RemindersHubBody::makeRow(const Json& reminder, int position)
{
    auto* row = new ReminderRow;
    row->setObjectName(QStringLiteral("reminderRow"));
    auto* line = new QHBoxLayout(row);
    // The top and bottom margins equal the inset of outline(), which keeps the contents within the
    // drawn border.
    line->setContentsMargins(0, space::sm, space::xs, space::sm);
    line->setSpacing(space::md);
    auto* check = new AppCheckItem(titleOf(reminder), isDone(reminder), subtitleOf(reminder));
    check->setObjectName(QStringLiteral("reminderCheck"));
    // ReminderRow draws the border around both the check item and the button, so the item's own
    // would be a second one inside it.
    check->setBordered(false);
    connect(check, &AppCheckItem::changed, this, [this, position](bool done) {
        Json list = m_items;
        // Without a matching entry, or with one that is not an object (a plain string, say), there
        // is no "done" to set, and the callback is not made.
        if (position >= int(list.size()) || !list[std::size_t(position)].is_object())
            return;
        // Only this key changes; the entry's other fields travel on in the copy.
        list[std::size_t(position)]["done"] = done;
        m_onChanged(std::move(list));
    });
    line->addWidget(check, 1);
    auto* remove = appButton(QStringLiteral("Remove"), {.variant = ButtonVariant::Text});
    remove->setObjectName(QStringLiteral("reminderRemove"));
    connect(remove, &QPushButton::clicked, this, [this, position] {
        Json list = m_items;
        // Erasing at or past the end would be undefined. With three entries and position 1, the
        // third moves up to position 1.
        if (position < int(list.size()))
            list.erase(list.begin() + position);
        m_onChanged(std::move(list));
    });
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

// A value that is not an array is replaced by an empty array, which the copies made in add() and
// in the row handlers rely on.
void RemindersHubBody::setItems(const Json& items)
{
    m_items = items.is_array() ? items : Json::array();
    m_rows->apply(m_items);
}

void RemindersHubBody::add()
{
    const QString text = m_text->text().trimmed();
    // Without a reminder text nothing happens, and a due text already typed stays in its field.
    if (text.isEmpty())
        return;
    const QString due = m_due->text().trimmed();
    Json reminder = Json::object();
    // Each text is stored under both keys that the readers know: titleOf() takes "body" before
    // "name", subtitleOf() takes "due" before "notes". The due text is kept as typed, with no
    // check that it is a date.
    reminder["name"] = json::fromQString(text);
    reminder["body"] = json::fromQString(text);
    reminder["notes"] = json::fromQString(due);
    reminder["due"] = json::fromQString(due);
    reminder["done"] = false;
    Json list = m_items;
    list.push_back(std::move(reminder));
    // Both fields are emptied first and the callback comes last, so no member is used after it
    // returns.
    m_text->setText(QString());
    m_due->setText(QString());
    m_onChanged(std::move(list));
}

} // namespace rurevuru

#include "moc_reminders_hub_body.cpp"

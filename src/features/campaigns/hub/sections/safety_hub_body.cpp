/*
 * Lets a player pick one of five signals, add a note and send both, and lists the messages below.
 * Clicking a card runs choose(), which records its label in m_signal; send() joins that with the
 * note into a new JSON message and gives a new list to the onChanged callback. The shown list
 * changes only through setItems(), which refreshes the count, the gap and the rows together. The
 * cards sit in an area of their own that computes its height from its width.
 */
#include "features/campaigns/hub/sections/safety_hub_body.h"

#include "data/documents/campaign_hub.h"

#include "features/campaigns/hub/sections/safety_signal_card.h"
#include "platform/clock.h"
#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/row_stack_layout.h"
#include "widgets/snack_bar.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

// One entry per card. The label is more than a caption: it becomes m_signal when the card is
// chosen and is then stored as the "signal" of the message, so rewording it changes what new
// messages contain.
struct SafetySignal
{
    const char* label;
    const char* icon;
    const char* description;
};

// clang-format off
const SafetySignal kSafetySignals[] = {
    {"Pause",    "circle-pause",   "Stop or skip this content now."},
    {"Ouch",     "heart-crack",    "Something felt hurtful or crossed a line."},
    {"Redo",     "rotate-ccw",     "Rewind and try that moment differently."},
    {"Fade",     "eye-off",        "Skip past this scene without details."},
    {"Check-in", "message-circle", "Ask the GM for a quiet check-in."},
};
// clang-format on

// The five cards in one row from 720 pixels of width, otherwise two to a line; the
// switch follows the width the section gives this area.
class SignalCardsArea : public QWidget
{
public:
    // Makes the cards its children, so that the geometry set in place() is relative to this area.
    explicit SignalCardsArea(const QList<SafetySignalCard*>& cards) : m_cards(cards)
    {
        setObjectName(QStringLiteral("safetyCards"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Tells the parent layout to ask heightForWidth(), without which the height would not
        // follow the change between one row and several.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        for (SafetySignalCard* card : m_cards)
            card->setParent(this);
    }

    bool hasHeightForWidth() const override { return true; }
    // Only measures: with apply false, place() moves no card.
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override
    {
        // The preferred size is the one-row form at its smallest width.
        return {SafetyHubBody::kWideFrom, heightForWidth(SafetyHubBody::kWideFrom)};
    }
    // A minimum width of 0 lets the area shrink freely. The height is measured at 200 pixels or
    // more, so a width still near zero does not wrap the text into very tall cards; at 200 each
    // card gets (200 - 8) / 2 = 96.
    QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(width(), 200))}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place(width(), true);
        // Asks the parent layout for another pass only if the height does not fit the new width.
        // Once the two agree nothing more is requested, so the resizing comes to rest.
        if (height() != heightForWidth(width()))
            updateGeometry();
    }

private:
    // Measuring and placing share this one loop, so the reported height always matches the placed
    // cards. At 720 pixels five cards share a row, each (720 - 4 * 8) / 5 = 137 wide after
    // rounding down. At 600 there are two to a line, each 296 wide, and the fifth card stands
    // alone on the third line.
    int place(int width, bool apply) const
    {
        const int gap = 8;
        const bool wide = width >= SafetyHubBody::kWideFrom;
        const int perLine = wide ? int(m_cards.size()) : 2;
        const int cardWidth = wide ? (width - gap * (perLine - 1)) / perLine : (width - gap) / 2;
        int top = 0;
        for (int start = 0; start < int(m_cards.size()); start += perLine) {
            int lineHeight = 0;
            const int end = std::min(int(m_cards.size()), start + perLine);
            // The tallest card decides the height of its line, and the loop below gives that
            // height to every card in it.
            for (int i = start; i < end; ++i)
                lineHeight = std::max(lineHeight, m_cards[i]->heightForWidth(cardWidth));
            for (int i = start; i < end && apply; ++i)
                m_cards[i]->setGeometry((i - start) * (cardWidth + gap), top, cardWidth, lineHeight);
            // The gap goes between lines only; after the last one nothing is added.
            top += lineHeight + (end < int(m_cards.size()) ? gap : 0);
        }
        return top;
    }

    QList<SafetySignalCard*> m_cards;
};

} // namespace

SafetyHubBody::SafetyHubBody(const Json& items, const Clock& clock, Changed onChanged, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("safetyHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new TextLabel(QStringLiteral("Send a private signal"), TextRole::TitleSmall);
    heading->setTextFont(roleFont(TypeRole::Strong));
    column->addWidget(heading);
    column->addSpacing(space::mdLg);
    // The cards are made without a parent and collected first, because SignalCardsArea copies the
    // finished list and adopts the cards in it.
    for (const SafetySignal& signal : kSafetySignals) {
        auto* card = new SafetySignalCard(QString::fromUtf8(signal.label), IconId(signal.icon),
                                          QString::fromUtf8(signal.description), false);
        // The handler captures its own copy of the label, so it does not depend on the loop
        // variable.
        const QString label = card->label();
        connect(card, &QAbstractButton::clicked, this, [this, label] { choose(label); });
        m_cards.append(card);
    }
    m_cardsArea = new SignalCardsArea(m_cards);
    column->addWidget(m_cardsArea);
    column->addSpacing(space::lgXl);
    AppTextFieldOptions options;
    options.label = QStringLiteral("Optional note to the GM");
    options.hint = QStringLiteral("Anything you want the GM to know privately…");
    options.minLines = 3;
    options.maxLines = 5;
    m_note = new AppTextField(options);
    m_note->setObjectName(QStringLiteral("safetyNote"));
    column->addWidget(m_note);
    column->addSpacing(space::lg);
    auto* sendButton = appButton(QStringLiteral("Send private note"),
                                 {.variant = ButtonVariant::Filled, .icon = IconId("send")});
    sendButton->setObjectName(QStringLiteral("safetySend"));
    connect(sendButton, &QPushButton::clicked, this, &SafetyHubBody::send);
    column->addWidget(sendButton, 0, Qt::AlignLeft);
    column->addSpacing(space::md);
    column->addWidget(mutedText(QStringLiteral("The GM gets a notification. Other players cannot see this."),
                                TypeRole::Detail, QStringLiteral("safetyInfo")));
    column->addSpacing(space::lg);
    m_count = mutedText(QString(), TypeRole::Detail, QStringLiteral("safetyCount"));
    column->addWidget(m_count);
    // A widget rather than layout spacing, because it can be hidden: with no messages the gap
    // takes up no room.
    m_messagesGap = new QWidget;
    m_messagesGap->setFixedHeight(12);
    column->addWidget(m_messagesGap);
    auto* messages = new RowStackLayout;
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(space::lg);
    column->addLayout(messages);
    m_messages = std::make_unique<KeyedRowList<Json>>(
        messages,
        KeyedRowList<Json>::Recipe{.key = {},
                                   .make = [this](const Json& item, int) { return makeMessage(item); },
                                   .update = {},
                                   .leave = {},
                                   .same = {}});
    // Comes last because it uses m_count, m_messagesGap and m_messages, which must all exist by
    // then.
    setItems(items);
}

SafetyHubBody::~SafetyHubBody() = default;

// Gives "1 private message." for 1 and "2 private messages." for 2; zero has a sentence of its
// own.
QString SafetyHubBody::countLine(int count)
{
    if (count == 0)
        return QStringLiteral("No private safety messages yet.");
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" private message.") : QStringLiteral(" private messages."));
}

// A null signal reads "Note", the same word send() stores when no card was chosen.
QString SafetyHubBody::signalOf(const Json& message)
{
    const Json& value = json::member(message, "signal");
    return value.is_null() ? QStringLiteral("Note") : campaignHub::textForm(value);
}

// Only a null note leads to "body". An empty note, as stored for a signal sent without words,
// stays empty.
QString SafetyHubBody::textOf(const Json& message)
{
    const Json& note = json::member(message, "note");
    return campaignHub::textForm(note.is_null() ? json::member(message, "body") : note);
}

// Tests for blank text rather than null, so a "reply" of spaces also gives way to "gm_reply". The
// result can still be blank, which makeMessage() checks again.
QString SafetyHubBody::replyOf(const Json& message)
{
    const QString reply = campaignHub::textForm(json::member(message, "reply"));
    return reply.trimmed().isEmpty() ? campaignHub::textForm(json::member(message, "gm_reply")) : reply;
}

QWidget* SafetyHubBody::message(int position) const
{
    return m_messages->row(position);
}

int SafetyHubBody::messageCount() const
{
    return m_messages->size();
}

QWidget* SafetyHubBody::makeMessage(const Json& message)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("safetyMessage"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppBadge(signalOf(message), AppBadgeVariant::secondary), 0, Qt::AlignLeft);
    const QString text = textOf(message);
    // A signal sent without a note shows its badge alone, without a gap or an empty label.
    if (!text.trimmed().isEmpty()) {
        column->addSpacing(space::sm);
        auto* label = new TextLabel(text, TextRole::BodyMedium);
        label->setObjectName(QStringLiteral("safetyMessageText"));
        label->setWordWrap(true);
        column->addWidget(label);
    }
    const QString reply = replyOf(message);
    if (!reply.trimmed().isEmpty()) {
        column->addSpacing(space::sm);
        column->addWidget(
            mutedText(QStringLiteral("GM: ") + reply, TypeRole::Detail, QStringLiteral("safetyReply")));
    }
    return block;
}

// Leaves m_signal and the note field alone, so a list that arrives while a player is writing does
// not disturb the draft.
void SafetyHubBody::setItems(const Json& items)
{
    m_items = items.is_array() ? items : Json::array();
    m_count->setText(countLine(int(m_items.size())));
    m_messagesGap->setVisible(!m_items.empty());
    m_messages->apply(m_items);
}

// Cards are compared by label, so the labels have to differ from each other. Clicking the chosen
// card again keeps it chosen; there is no switching off by click.
void SafetyHubBody::choose(const QString& label)
{
    m_signal = label;
    for (SafetySignalCard* card : std::as_const(m_cards))
        card->setSelected(card->label() == label);
}

void SafetyHubBody::send()
{
    const QString note = m_note->text().trimmed();
    // One of the two is enough: a chosen signal without a note, or a note without a signal.
    if (!m_signal && note.isEmpty())
        return;
    Json message = Json::object();
    message["signal"] = json::fromQString(m_signal.value_or(QStringLiteral("Note")));
    message["note"] = json::fromQString(note);
    message["at"] = json::fromQString(m_clock.localNow().toIso());
    Json list = Json::array();
    // The new message goes first and the old ones follow in their order: from A, B comes new, A,
    // B.
    list.push_back(std::move(message));
    for (const Json& item : m_items)
        list.push_back(item);
    m_note->setText(QString());
    // The stored signal and the look of the cards are reset together. If only the cards were
    // cleared, the next note would go out with the old signal.
    m_signal.reset();
    for (SafetySignalCard* card : std::as_const(m_cards))
        card->setSelected(false);
    showSnackBar(this,
                 QStringLiteral("Saved. The GM gets this on the next sync. Other players cannot see it."));
    m_onChanged(std::move(list));
}

} // namespace rurevuru

#include "moc_safety_hub_body.cpp"

/*
 * Lets a player send a signal, a note or both to the GM and lists the messages already sent. The
 * chosen signal and the typed note live in the host's page state; the tiles only mirror them.
 * send() puts an entry at the front of the document's safety list and persists it. render() turns
 * the entries into rows through messagesOf(), whose keys let the list recognise a message it
 * already has. The list widget is not made before there is a message to show.
 */
#include "features/sessions/safety_tools_card.h"

#include "data/json/json_util.h"
#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/signal_tile.h"
#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_delegate.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

struct Signal
{
    // Does three jobs: the text on the tile, the value kept as the selection and the signal stored
    // in the entry. Labels must therefore be unique, or two tiles would light up together.
    const char* label;
    const char* icon;
    const char* description;
};

// clang-format off
// "Redo" shares its icon with the timer's Reset.
const Signal kSignals[] = {
    {"Pause",    "octagon-pause",  "Stop or skip this content now."},
    {"Ouch",     "heart-crack",    "Something felt hurtful or crossed a line."},
    {"Redo",     "rotate-ccw",     "Rewind and try that moment differently."},
    {"Fade",     "eye-off",        "Skip past this scene without details."},
    {"Check-in", "message-circle", "Ask the GM for a quiet check-in."},
};
// clang-format on

const QString kSentText = QStringLiteral("The GM gets a notification. Other players cannot see this.");

// A message row: the signal in a secondary badge, the note under it.
class SafetyMessageDelegate final : public ListRowDelegate
{
public:
    using ListRowDelegate::ListRowDelegate;

protected:
    static constexpr int kBadgeHeight = 24;
    static constexpr int kBadgePadding = 10;

    // Must add up to what paintContent() draws: 24 for the badge alone, and with a note 40 high,
    // 24 + space::sm + 40. If the two drift apart, notes are cut off or leave a gap.
    int contentHeight(const QModelIndex& index, int width) const override
    {
        const QString note = index.data(ListRowDetailRole).toString();
        return kBadgeHeight + (note.isEmpty() ? 0 : space::sm + detailHeight(note, width));
    }

    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override
    {
        // The colours come from the list that owns the delegate, so the delegate has to be created
        // with a widget as its parent.
        const AppTokens& tokens = tokensFor(qobject_cast<QWidget*>(parent()));
        const QString signal = index.data(Qt::DisplayRole).toString();
        const QFont badgeFont = roleFont(TypeRole::CaptionStrong);
        const qreal textWidth = QFontMetricsF(badgeFont).horizontalAdvance(signal);
        // The badge is as wide as its text plus padding: a signal 50 wide gives 50 + 2 * 10 = 70.
        const QRectF pill(rect.left(), rect.top(), textWidth + 2 * kBadgePadding, kBadgeHeight);
        QPainterPath path;
        // A radius of half the height, 12 of 24, makes the ends full half circles.
        path.addRoundedRect(pill, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        painter.fillPath(path, tokens.secondary);
        painter.setFont(badgeFont);
        painter.setPen(tokens.secondaryForeground);
        painter.drawText(pill, Qt::AlignCenter, signal);
        const QString note = index.data(ListRowDetailRole).toString();
        if (note.isEmpty())
            return;
        const int top = rect.top() + kBadgeHeight + space::sm;
        painter.setFont(AppTheme::textFont(TextRole::BodySmall));
        painter.setPen(colors.text);
        // QRect::bottom() is the last pixel inside, hence the + 1: with a bottom of 99 and a top
        // of 32, the note gets 99 - 32 + 1 = 68 pixels.
        painter.drawText(QRect(rect.left(), top, rect.width(), rect.bottom() - top + 1),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
    }
};

} // namespace

SafetyMessageList::SafetyMessageList(QWidget* parent)
    : ListRowView(parent),
      m_model({.key = [](const SafetyMessage& message) { return message.key; },
               .same = {},
               .data = [](const SafetyMessage& message, int role) -> QVariant {
                   if (role == Qt::DisplayRole)
                       return message.signal;
                   if (role == ListRowDetailRole)
                       return message.note;
                   // Badge and note are read out as one phrase, such as "Pause: too loud", and
                   // without a note there is no trailing colon.
                   if (role == Qt::AccessibleTextRole)
                       return message.note.isEmpty() ? message.signal
                                                     : message.signal + QStringLiteral(": ") + message.note;
                   return {};
               }},
              this)
{
    setObjectName(QStringLiteral("safetyMessages"));
    setRowDelegate(new SafetyMessageDelegate(this));
    setModel(&m_model);
    // Messages are read, not picked: no selection, no hover, and the page does the scrolling.
    // The keyboard reaches them by Tab to read them one by one.
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(false);
    viewport()->setAttribute(Qt::WA_Hover, false);
    setFrameShape(QFrame::NoFrame);
    setFitsAllRows();
}

void SafetyMessageList::apply(const std::vector<SafetyMessage>& messages)
{
    m_model.apply(messages);
    // The list does not scroll by itself, so its height has to follow the rows, and only after the
    // model has the new ones.
    refitHeight();
}

SafetyToolsCard::SafetyToolsCard(SessionToolHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("safetyToolsCard"));
    SessionDetailScreenState& state = host.pageState();

    auto* heading = new TextLabel(QStringLiteral("Send a private signal"), TextRole::BodyMedium);
    applyRole(heading, TypeRole::Strong);
    m_grid = new SignalTileGrid;
    m_grid->setObjectName(QStringLiteral("signalTiles"));
    for (const Signal& signal : kSignals) {
        auto* tile = new SignalTile(QString::fromUtf8(signal.label), IconId(signal.icon),
                                    QString::fromUtf8(signal.description));
        // Taken from the tile, because showSelection() compares with tile->label(). The lambda
        // keeps its own copy.
        const QString label = tile->label();
        connect(tile, &QAbstractButton::clicked, this, [this, label] { select(label); });
        m_grid->addTile(tile);
    }
    AppTextFieldOptions noteOptions;
    noteOptions.label = QStringLiteral("Optional note to the GM");
    noteOptions.hint = QStringLiteral("Anything you want the GM to know privately…");
    noteOptions.minLines = 2;
    noteOptions.maxLines = 5;
    m_note = new AppTextField(noteOptions);
    m_note->setObjectName(QStringLiteral("safetyNote"));
    state.bind(SessionField::safetyNote, m_note);
    auto* sendButton =
        appButton(QStringLiteral("Send private note"),
                  {.variant = ButtonVariant::Outlined, .size = ButtonSize::Small, .icon = IconId("lock")});
    sendButton->setObjectName(QStringLiteral("sendSafetyNote"));
    connect(sendButton, &QPushButton::clicked, this, &SafetyToolsCard::send);
    // Kept so that render() can put the message list right after this button in the Tab order.
    m_send = sendButton;
    m_empty = mutedText(QStringLiteral("No private safety messages yet."), TypeRole::Body,
                        QStringLiteral("safetyEmpty"));

    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addWidget(heading);
    column->addWidget(m_grid);
    column->addWidget(m_note);
    column->addWidget(sendButton, 0, Qt::AlignLeft);
    column->addWidget(mutedText(kSentText));
    column->addWidget(m_empty);
    // Kept because render() adds the message list to this column later.
    m_column = column;

    m_card = new SessionCard(
        QStringLiteral("Safety tools"),
        QStringLiteral("Private message to the GM only-not shared with the table. Use this if "
                       "you feel uncomfortable, need a pause, redo, or fade to black."),
        form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // A signal chosen before this card was built is still in the page state, so its tile is marked
    // from the start.
    showSelection();
}

// Turns the stored entries into rows in the same order, filling gaps in the data and giving each
// row a key that stays the same when newer messages arrive.
std::vector<SafetyMessage> SafetyToolsCard::messagesOf(const SessionHubMeta::Entries& safety)
{
    // Sized in advance, since the loop below fills it from the back.
    std::vector<SafetyMessage> messages(safety.size());
    // Keys count from the oldest message, so a new one at the front leaves the others'.
    QHash<QString, int> seen;
    // The index is unsigned, so it is tested before it is lowered: three entries visit 2, 1, 0,
    // and an empty list visits none.
    for (std::size_t i = safety.size(); i-- > 0;) {
        const Json& entry = safety[i];
        const Json& signal = json::member(entry, "signal");
        const Json& note = json::member(entry, "note");
        SafetyMessage& message = messages[i];
        // A null signal and an empty one both end up as "Note", so the badge always has text.
        message.signal = signal.is_null() ? QStringLiteral("Note") : json::textOf(signal);
        if (message.signal.isEmpty())
            message.signal = QStringLiteral("Note");
        const QString noteText = note.is_null() ? QString() : json::textOf(note);
        // A note of blanks alone counts as none. Any other note keeps its spaces and line breaks
        // as stored.
        message.note = noteText.trimmed().isEmpty() ? QString() : noteText;
        // The separator keeps the parts apart; without it, "ab" with "c" and "a" with "bc" would
        // give the same identity.
        const QString identity = json::textOf(json::member(entry, "at")) + QLatin1Char('\x1f') +
                                 message.signal + QLatin1Char('\x1f') + message.note;
        // Entries with the same time, signal and note are numbered from the oldest: the older gets
        // #0, the newer #1. A third one at the front becomes #2 and the first two keep their keys.
        message.key = identity + QLatin1Char('#') + QString::number(seen[identity]++);
    }
    return messages;
}

void SafetyToolsCard::render(const SessionView& view)
{
    // The selection is page state, not part of the view's messages, so it is refreshed even when
    // the check below returns early.
    showSelection();
    if (m_rendered && view.meta.safety == m_shown)
        return;
    m_rendered = true;
    m_shown = view.meta.safety;
    m_empty->setVisible(m_shown.empty());
    // Once made, the list stays; if the messages go away later it is filled with no rows and
    // hidden.
    if (m_messages == nullptr) {
        if (m_shown.empty())
            return;
        // Made with the first message: a session without any opens without the list.
        m_messages = new SafetyMessageList(m_column->parentWidget());
        m_column->addWidget(m_messages);
        // A widget made this late would otherwise come last in the window's Tab order, far from
        // the button it stands under.
        QWidget::setTabOrder(m_send, m_messages);
    }
    m_messages->apply(messagesOf(m_shown));
    m_messages->setVisible(!m_shown.empty());
}

void SafetyToolsCard::select(const QString& label)
{
    // Replaces an earlier choice, so one signal at most is selected. Pressing the selected tile
    // again keeps it; the choice is dropped in send().
    m_host.pageState().safetySignal = label;
    showSelection();
}

void SafetyToolsCard::showSelection()
{
    const std::optional<QString>& selected = m_host.pageState().safetySignal;
    // Every tile is set, not just the new one, so the earlier choice goes dark. With no selection,
    // all of them do.
    for (SignalTile* tile : m_grid->tiles())
        tile->setSelected(selected && *selected == tile->label());
}

void SafetyToolsCard::send()
{
    SessionDetailScreenState& state = m_host.pageState();
    const QString note = state.text(SessionField::safetyNote).trimmed();
    // Either part is enough: a signal without a note is sent, and so is a note without a signal.
    // With neither, the press does nothing.
    if (!state.safetySignal && note.isEmpty())
        return;
    Json entry = Json::object();
    // A note without a signal is stored under "Note", the same word messagesOf() falls back on.
    entry["signal"] = state.safetySignal.value_or(QStringLiteral("Note")).toStdString();
    entry["note"] = note.toStdString();
    entry["at"] = m_host.actionTime().toStdString();
    SessionHubMeta& meta = m_host.document();
    // The newest message goes first. messagesOf() counts its keys from the other end for this
    // reason.
    meta.safety.insert(meta.safety.begin(), std::move(entry));
    // As the card may be gone after persisting, it is checked before any member is used. On
    // failure the note and the selected signal stay for another try.
    QPointer<SafetyToolsCard> self(this);
    if (!m_host.persist() || !self)
        return;
    state.setText(SessionField::safetyNote, QString());
    // The state is emptied before showSelection(), which reads it to switch the tiles off.
    state.safetySignal.reset();
    showSelection();
    showSnackBar(this, kSentText);
}

} // namespace rurevuru

#include "moc_safety_tools_card.cpp"

/*
 * Shows an encounter's log in an outlined box that grows with its lines up to a limit, above a
 * note field and the export buttons. The constructor builds the box and its list; the controls
 * below are made on the first apply() or setSessionSave(), whichever comes first. apply() sets the
 * round and limit, then updates the rows, then fits the box, and that order matters because the
 * row data and the measuring read those members. Resizes of the box or the list's viewport fit it
 * again. Notes and exports leave as signals for the owner to carry out.
 */
#include "features/combat/combat_log_card.h"

#include "features/combat/combat_log_delegate.h"
#include "features/combat/combat_log_text.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/rounded_outline.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

// Multiplies the token's own alpha: an opaque muted colour is painted at 0.28, one at half alpha
// at 0.14.
constexpr qreal kBoxFillOpacity = 0.28;
constexpr int kBoxRadius = 8;
// Measured from the outer edge of the box, so it includes the one pixel its layout keeps for the
// outline. Parts inside the box use `kBoxSide - 1`, which is 8; `kBoxEnd` works the same way at
// top and bottom.
constexpr int kBoxSide = 9;
constexpr int kBoxEnd = space::sm;

// The log box's faint fill and outline.
class LogFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = tokens.muted;
        fill.setAlphaF(fill.alphaF() * kBoxFillOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);
        // The same outline as a stroke of that box, for a fraction of the work: the box is
        // painted again whenever the sidebar moves.
        strokeRoundedOutline(painter, rect(), kBoxRadius + 0.5, tokens.border);
    }
};

// A line "R<round> <text>" shows its own round; any other follows the encounter's.
bool hasOwnRound(const CombatLog& line)
{
    // Passes -1 as the round to fall back on. A line without a round of its own comes back
    // labelled "R-1", so that label tells the two kinds apart.
    return splitLog(line.message, -1).label != QLatin1String("R-1");
}

} // namespace

// The row model gets three functions: the id tells which line a row is, the message tells whether
// it changed, and the last answers the view's roles. That last one reads `m_round` at the moment
// it is asked, so a new round alters labels without altering a row, and relabelRounds() has to
// announce it.
CombatLogCard::CombatLogCard(QWidget* parent)
    : QWidget(parent),
      m_rows({.key = [](const CombatLog& line) { return QString::number(line.id); },
              .same = [](const CombatLog& a, const CombatLog& b) { return a.message == b.message; },
              .data = [this](const CombatLog& line, int role) -> QVariant {
                  // Other roles are turned away before the message is split, since views ask for
                  // many roles per row.
                  if (role != Qt::DisplayRole && role != CombatLogDelegate::kRoundLabelRole &&
                      role != Qt::AccessibleTextRole)
                      return {};
                  const LogSplit split = splitLog(line.message, m_round);
                  if (role == Qt::DisplayRole)
                      return split.text;
                  if (role == CombatLogDelegate::kRoundLabelRole)
                      return split.label;
                  // Screen readers get round and text together: label "R3" and text "Goblin falls"
                  // give "R3 Goblin falls".
                  return split.label + QLatin1Char(' ') + split.text;
              }})
{
    setObjectName(QStringLiteral("combatLogCard"));
    // Made top down inside its final parents: a part made apart and moved in is styled again
    // with everything it holds.
    auto* body = new QWidget;
    m_card = new SectionCard(QStringLiteral("Combat log"), QString(), body, nullptr, this);
    m_card->setObjectName(QStringLiteral("combatLogSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    m_column->setSpacing(0);

    m_frame = new LogFrame(body);
    m_frame->setObjectName(QStringLiteral("combatLogBox"));
    auto* frameColumn = new QVBoxLayout(m_frame);
    // One pixel on each side leaves the outline uncovered by the list; fitBox() adds these pixels
    // back to the height.
    frameColumn->setContentsMargins(1, 1, 1, 1);
    frameColumn->setSpacing(0);
    // The empty text and the list share the frame. apply() shows one and hides the other, and
    // fitBox() measures whichever is in use.
    m_emptyBox = new QWidget(m_frame);
    m_empty = mutedText(QString(), TypeRole::Detail, QStringLiteral("combatLogEmpty"));
    auto* emptyColumn = new QVBoxLayout(m_emptyBox);
    // These margins are counted again in fitBox(), so a change here needs the same change there.
    emptyColumn->setContentsMargins(kBoxSide - 1, kBoxEnd - 1 + space::md, kBoxSide - 1,
                                    kBoxEnd - 1 + space::md);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    frameColumn->addWidget(m_emptyBox);
    m_view = new ListRowView(m_frame);
    m_view->setObjectName(QStringLiteral("combatLogScroll"));
    // The box draws the fill and outline; the list only its lines.
    m_view->setProperty("inCard", true);
    m_view->setRowDelegate(new CombatLogDelegate(kBoxSide - 1, kBoxEnd - 1, m_view));
    m_view->setModel(&m_rows);
    // Lines are read, not picked; the keyboard reaches them by Tab, so a click on the log
    // leaves the focus in the note field.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::TabFocus);
    m_view->setMouseTracking(false);
    m_view->viewport()->setAttribute(Qt::WA_Hover, false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAutoFillBackground(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->hide();
    frameColumn->addWidget(m_view);
    // Two widths matter: the viewport's, which the rows are measured at, and the frame's, which
    // the empty text is measured at. eventFilter() watches both.
    m_view->viewport()->installEventFilter(this);
    m_frame->installEventFilter(this);
    m_column->addWidget(m_frame);
}

void CombatLogCard::makeControls()
{
    // The note field doubles as the mark that the controls exist, so both callers can call this
    // each time.
    if (m_note)
        return;
    QWidget* body = m_card->body();
    AppTextFieldOptions noteOptions;
    noteOptions.minLines = 2;
    noteOptions.maxLines = 3;
    m_note = new AppTextField(noteOptions, body);
    m_note->setObjectName(QStringLiteral("combatNote"));
    QPushButton* addNote = appButton(QStringLiteral("Add note"), {.size = ButtonSize::Small});
    addNote->setObjectName(QStringLiteral("combatAddNote"));
    QPushButton* download =
        appButton(QStringLiteral("Download"), {.size = ButtonSize::Small, .icon = IconId("download")});
    download->setObjectName(QStringLiteral("combatDownload"));
    QPushButton* copy =
        appButton(QStringLiteral("Copy"),
                  {.variant = ButtonVariant::Text, .size = ButtonSize::Small, .icon = IconId("copy")});
    copy->setObjectName(QStringLiteral("combatCopy"));
    QPushButton* sessionSave = appButton(QStringLiteral("Save to session notes"),
                                         {.size = ButtonSize::Small, .icon = IconId("save")});
    sessionSave->setObjectName(QStringLiteral("combatSaveToSession"));
    m_sessionSave = sessionSave;
    // Hidden explicitly, because apply() asks isHidden() to learn whether saving to the session is
    // offered.
    m_sessionSave->hide();
    auto* exports = new QHBoxLayout;
    exports->setSpacing(space::md);
    m_hint =
        captionText(QStringLiteral("Start combat from a session to save this log into session notes. You can "
                                   "still download or copy it."),
                    QStringLiteral("combatLogHint"));
    m_hint->setLineHeight(1.35);

    m_column->addSpacing(space::lg);
    m_column->addWidget(m_note);
    m_column->addSpacing(space::md);
    m_column->addWidget(addNote, 0, Qt::AlignLeft);
    m_column->addSpacing(space::mdLg);
    m_column->addLayout(exports);
    exports->addWidget(download);
    exports->addWidget(copy);
    exports->addStretch(1);
    m_column->addSpacing(space::mdLg);
    // The hint and the session button take the same place: setSessionSave() shows the button when
    // saving is offered, and the hint appears only for a live encounter without it.
    m_column->addWidget(m_hint);
    m_column->addWidget(m_sessionSave, 0, Qt::AlignLeft);
    // Made after the list, in a later turn: Tab goes from the list to the note and on.
    QWidget* last = m_view;
    for (QWidget* part : {static_cast<QWidget*>(m_note), static_cast<QWidget*>(addNote),
                          static_cast<QWidget*>(download), static_cast<QWidget*>(copy), m_sessionSave})
        last = chainTabStops(last, part);

    connect(addNote, &QPushButton::clicked, this, [this] {
        // A blank note emits nothing; otherwise the signal carries the text without its outer
        // spaces.
        const QString trimmed = m_note->text().trimmed();
        if (!trimmed.isEmpty())
            emit noteRequested(trimmed);
    });
    connect(download, &QPushButton::clicked, this, &CombatLogCard::downloadRequested);
    connect(copy, &QPushButton::clicked, this, &CombatLogCard::copyRequested);
    connect(sessionSave, &QPushButton::clicked, this, &CombatLogCard::saveToSessionRequested);
}

CombatLogCard::~CombatLogCard() = default;

void CombatLogCard::apply(const Encounter& encounter, const std::vector<CombatLog>& lines, bool linesChanged)
{
    // Must come first: the lines below use the note field, the hint and the session button.
    makeControls();
    const bool live = encounter.isActive;
    m_card->titleLabel()->setText(live ? QStringLiteral("Combat log") : QStringLiteral("Combat history"));
    m_card->setDescription(
        live ? QStringLiteral("Turns, damage, and notes. Save it to session notes or download a copy.")
             : QStringLiteral("What happened in ") + encounter.name + QStringLiteral(", round by round."));
    m_empty->setText(live ? QStringLiteral("No log entries yet.")
                          : QStringLiteral("No history was recorded for this encounter."));
    m_note->plainTextEdit()->setPlaceholderText(live ? QStringLiteral("Add a note to the log…")
                                                     : QStringLiteral("Add a note to the history…"));
    // Remembered for setSessionSave(), which may be called later without an encounter at hand.
    m_live = live;
    m_hint->setVisible(live && m_sessionSave->isHidden());
    m_limit = live ? kLiveBoxLimit : kSavedBoxLimit;

    // Compared before `m_round` is overwritten, and the new round is stored before the rows are
    // applied, so rows read during the update already get the right label.
    const bool roundChanged = encounter.round != m_round;
    m_round = encounter.round;
    if (linesChanged)
        m_rows.apply(lines);
    // Runs after the rows are updated, so the announced row numbers belong to the new list.
    if (roundChanged)
        relabelRounds();
    // Read from `lines` even when `linesChanged` is false, so the caller has to pass the current
    // lines each time.
    m_emptyBox->setVisible(lines.empty());
    m_view->setVisible(!lines.empty());
    // Last, because it depends on the limit, the rows and which of the two parts is hidden.
    fitBox();
}

void CombatLogCard::setSessionSave(bool offered)
{
    makeControls();
    m_sessionSave->setVisible(offered);
    // Uses the live state of the last apply(), so the two calls may come in either order.
    m_hint->setVisible(m_live && !offered);
}

QString CombatLogCard::roundLabelAt(int row) const
{
    // Asks the model as the delegate does, so the answer follows the current round.
    return m_rows.index(row).data(CombatLogDelegate::kRoundLabelRole).toString();
}

QString CombatLogCard::textAt(int row) const
{
    return m_rows.index(row).data(Qt::DisplayRole).toString();
}

void CombatLogCard::relabelRounds()
{
    // Only the lines without a round of their own change; one repaint per run of them.
    const int count = m_rows.rowCount();
    int row = 0;
    while (row < count) {
        if (hasOwnRound(m_rows.item(row))) {
            ++row;
            continue;
        }
        // With five rows where 0 and 3 have their own round, this announces rows 1 to 2, then row
        // 4. The run holds at least the row just tested, so `row - 1` is never before `first`.
        const int first = row;
        while (row < count && !hasOwnRound(m_rows.item(row)))
            ++row;
        emit m_rows.dataChanged(m_rows.index(first), m_rows.index(row - 1),
                                {CombatLogDelegate::kRoundLabelRole, Qt::AccessibleTextRole});
    }
}

bool CombatLogCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        fitBox();
    // The resize is only observed; passing it on lets the frame and viewport handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void CombatLogCard::fitBox()
{
    // The box is as tall as its lines, up to its limit, and scrolls within that. The rows
    // are measured directly (their heights are kept per width), and only until the limit:
    // the view may not have laid them out yet, and a long log is never summed whole.
    int content = 0;
    // isHidden() tells what apply() chose even while the card itself is not on screen; isVisible()
    // would be false then for both parts.
    if (m_view->isHidden()) {
        // Takes off the outline's two pixels and both side margins: a frame 300 wide leaves 300 -
        // 2 - 16 = 282 for the text.
        const int width = m_frame->width() - 2 - 2 * (kBoxSide - 1);
        content = m_empty->heightForWidth(width) + 2 * space::md + 2 * (kBoxEnd - 1);
    } else {
        QStyleOptionViewItem option;
        option.widget = m_view;
        option.rect = QRect(0, 0, m_view->viewport()->width(), 0);
        // With a limit of 100 and rows of 40, the sum goes 40, 80, 120 and stops; the cut below
        // makes it 100, and the outline brings the box to 102.
        for (int row = 0; row < m_rows.rowCount() && content <= m_limit; ++row)
            content += m_view->rowDelegate()->sizeHint(option, m_rows.index(row)).height();
    }
    const int height = std::min(content, m_limit) + 2;
    // Setting the height resizes the frame, which leads back here through the event filter;
    // skipping an unchanged height ends that round trip.
    if (m_frame->minimumHeight() != height || m_frame->maximumHeight() != height)
        m_frame->setFixedHeight(height);
}

} // namespace rurevuru

#include "moc_combat_log_card.cpp"

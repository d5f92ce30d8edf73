#include "features/combat/combat_log_card.h"

#include "features/combat/combat_log_text.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/cached_box_layout.h"
#include "widgets/row_stack_layout.h"
#include "widgets/section_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

constexpr qreal kBoxFillOpacity = 0.28;
constexpr int kBoxRadius = 8;
constexpr int kBoxSide = 9;
constexpr int kBoxEnd = space::sm;
constexpr int kRowGap = 3;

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
        painter.setPen(QPen(tokens.border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);
    }
};

} // namespace

CombatLogRow::CombatLogRow(const QString& message, std::int64_t round, QWidget* parent)
    : QWidget(parent), m_message(message)
{
    m_label = new TextLabel;
    applyRole(m_label, TypeRole::DetailStrong);
    m_label->setColorToken(&AppTokens::mutedForeground);
    m_label->setTabularFigures(true);
    m_label->setFixedWidth(kLabelWidth);
    m_text = new TextLabel;
    applyRole(m_text, TypeRole::Detail);
    m_text->setLineHeight(1.4);
    m_text->setWordWrap(true);
    auto* line = new CachedBoxLayout(QBoxLayout::LeftToRight, this);
    line->setContentsMargins(0, kRowGap, 0, kRowGap);
    line->setSpacing(space::sm);
    line->addWidget(m_label, 0, Qt::AlignTop);
    line->addWidget(m_text, 1);
    // A round of -1 can only come back for a line without a round of its own, which then
    // follows the encounter's.
    const LogSplit split = splitLog(message, -1);
    m_ownRound = split.label != QLatin1String("R-1");
    m_label->setText(m_ownRound ? split.label : QStringLiteral("R") + QString::number(round));
    m_text->setText(split.text);
}

void CombatLogRow::setCurrentRound(std::int64_t round)
{
    if (!m_ownRound)
        m_label->setText(QStringLiteral("R") + QString::number(round));
}

CombatLogCard::CombatLogCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("combatLogCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);

    m_frame = new LogFrame;
    m_frame->setObjectName(QStringLiteral("combatLogBox"));
    auto* frameColumn = new QVBoxLayout(m_frame);
    frameColumn->setContentsMargins(1, 1, 1, 1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("combatLogScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(kBoxSide - 1, kBoxEnd - 1, kBoxSide - 1, kBoxEnd - 1);
    innerColumn->setSpacing(0);
    m_empty = mutedText(QString(), TypeRole::Detail, QStringLiteral("combatLogEmpty"));
    m_emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_emptyBox);
    emptyColumn->setContentsMargins(0, space::md, 0, space::md);
    emptyColumn->addWidget(m_empty);
    innerColumn->addWidget(m_emptyBox);
    m_rowsHost = new QWidget;
    auto* stack = new RowStackLayout(m_rowsHost);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    innerColumn->addWidget(m_rowsHost);
    innerColumn->addStretch(1);
    m_scroll->setWidget(inner);
    inner->setAutoFillBackground(false); // setWidget turned it on
    frameColumn->addWidget(m_scroll);
    m_scroll->viewport()->installEventFilter(this);
    inner->installEventFilter(this);
    m_rows = std::make_unique<KeyedRowList<CombatLog, CombatLogRow>>(
        stack,
        KeyedRowList<CombatLog, CombatLogRow>::Recipe{
            .key = [](const CombatLog& line) { return QString::number(line.id); },
            .make = [this](const CombatLog& line, int) { return new CombatLogRow(line.message, m_round); },
            .update = {},
            .leave = {},
            .same = [](const CombatLog& a, const CombatLog& b) { return a.message == b.message; }});

    AppTextFieldOptions noteOptions;
    noteOptions.minLines = 2;
    noteOptions.maxLines = 3;
    m_note = new AppTextField(noteOptions);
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
    auto* exports = new QHBoxLayout;
    exports->setSpacing(space::md);
    exports->addWidget(download);
    exports->addWidget(copy);
    exports->addStretch(1);
    m_hint =
        captionText(QStringLiteral("Start combat from a session to save this log into session notes. You can "
                                   "still download or copy it."),
                    QStringLiteral("combatLogHint"));
    m_hint->setLineHeight(1.35);

    column->addWidget(m_frame);
    column->addSpacing(space::lg);
    column->addWidget(m_note);
    column->addSpacing(space::md);
    column->addWidget(addNote, 0, Qt::AlignLeft);
    column->addSpacing(space::mdLg);
    column->addLayout(exports);
    column->addSpacing(space::mdLg);
    column->addWidget(m_hint);

    connect(addNote, &QPushButton::clicked, this, [this] {
        const QString trimmed = m_note->text().trimmed();
        if (!trimmed.isEmpty())
            emit noteRequested(trimmed);
    });
    connect(download, &QPushButton::clicked, this, &CombatLogCard::downloadRequested);
    connect(copy, &QPushButton::clicked, this, &CombatLogCard::copyRequested);

    m_card = new SectionCard(QStringLiteral("Combat log"), QString(), body);
    m_card->setObjectName(QStringLiteral("combatLogSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
}

CombatLogCard::~CombatLogCard() = default;

void CombatLogCard::apply(const Encounter& encounter, const std::vector<CombatLog>& lines, bool linesChanged)
{
    const bool live = encounter.isActive;
    m_card->titleLabel()->setText(live ? QStringLiteral("Combat log") : QStringLiteral("Combat history"));
    m_card->setDescription(
        live ? QStringLiteral("Turns, damage, and notes. Save it to session notes or download a copy.")
             : QStringLiteral("What happened in ") + encounter.name + QStringLiteral(", round by round."));
    m_empty->setText(live ? QStringLiteral("No log entries yet.")
                          : QStringLiteral("No history was recorded for this encounter."));
    m_note->plainTextEdit()->setPlaceholderText(live ? QStringLiteral("Add a note to the log…")
                                                     : QStringLiteral("Add a note to the history…"));
    m_hint->setVisible(live);
    m_limit = live ? kLiveBoxLimit : kSavedBoxLimit;

    const bool roundChanged = encounter.round != m_round;
    m_round = encounter.round;
    const bool hadRows = !m_rows->isEmpty();
    if (linesChanged)
        m_rows->apply(lines);
    if (roundChanged && hadRows) {
        for (CombatLogRow* row : m_rows->rows())
            row->setCurrentRound(m_round);
    }
    m_emptyBox->setVisible(lines.empty());
    m_rowsHost->setVisible(!lines.empty());
    // New rows would show only once the event loop comes round; the box measures them now.
    if (linesChanged && m_rowsHost->isVisible()) {
        for (CombatLogRow* row : m_rows->rows()) {
            if (!row->isVisible())
                row->show();
        }
    }
    fitBox();
}

bool CombatLogCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        fitBox();
    return QWidget::eventFilter(watched, event);
}

void CombatLogCard::fitBox()
{
    // The box is as tall as its lines, up to its limit, and scrolls within that. The rows
    // are measured directly: the box's own layout may not have caught up with them yet.
    const int width = m_scroll->viewport()->width() - 2 * (kBoxSide - 1);
    const int content = m_rowsHost->isHidden() ? m_empty->heightForWidth(width) + 2 * space::md
                                               : m_rowsHost->layout()->totalHeightForWidth(width);
    const int height = std::min(content + 2 * (kBoxEnd - 1), m_limit) + 2;
    if (m_frame->minimumHeight() != height || m_frame->maximumHeight() != height)
        m_frame->setFixedHeight(height);
}

} // namespace rurevuru

#include "moc_combat_log_card.cpp"

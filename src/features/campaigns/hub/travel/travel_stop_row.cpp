/*
 * Shows one stop of a route as a card and edits its name and notes in place. setStop supplies the
 * data and the actions; the row calls an action to change a stop, and that action may call setStop
 * again before it returns. startEditing swaps the title and note for two fields. Enter saves and
 * closes them, Escape closes without saving, and a field that loses focus saves itself. m_editing
 * tells which face is shown and whether the fields' events count.
 */
#include "features/campaigns/hub/travel/travel_stop_row.h"

#include "data/documents/travel_route.h"
#include "theme/app_tokens.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_text_field.h"
#include "widgets/part_visibility.h"
#include "widgets/wrap_layout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Runs a copy: the action may hand the route back, which updates this row and replaces
// the very function that is running.
void run(std::function<void()> action)
{
    if (action)
        action();
}

} // namespace

// Name and badge share the title widget, so an edit hides both with one call. The button lambdas
// read m_actions at click time: they are connected once, and setStop only swaps the functions.
TravelStopRow::TravelStopRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("travelStopRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::lg, space::mdLg, space::md, space::mdLg);
    row->setSpacing(0);

    m_numberLabel = new TextLabel(QString(), TextRole::BodyMedium);
    m_numberLabel->setObjectName(QStringLiteral("travelStopNumber"));
    m_numberLabel->setTextFont(roleFont(TypeRole::Strong));
    m_numberLabel->setColorToken(&AppTokens::mutedForeground);
    m_numberLabel->setFixedWidth(22);
    row->addWidget(m_numberLabel, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xxs);
    auto* title = new QWidget;
    m_title = title;
    auto* wrap = new WrapLayout(title, space::md, space::xs);
    wrap->setLineAlignment(Qt::AlignVCenter);
    m_name = new TextLabel(QString(), TextRole::BodyMedium);
    m_name->setObjectName(QStringLiteral("travelStopName"));
    m_name->setTextFont(roleFont(TypeRole::Strong));
    m_name->setCursor(Qt::IBeamCursor);
    m_name->setToolTip(QStringLiteral("Click to rename"));
    m_name->installEventFilter(this);
    wrap->addWidget(m_name);
    m_badge = new AppBadge(QStringLiteral("Here"), AppBadgeVariant::secondary);
    m_badge->setObjectName(QStringLiteral("travelStopHere"));
    wrap->addWidget(m_badge);
    column->addWidget(title);
    m_note = new TextLabel(QString(), TextRole::BodyMedium);
    m_note->setObjectName(QStringLiteral("travelStopNote"));
    m_note->setTextFont(roleFont(TypeRole::Detail));
    m_note->setColorToken(&AppTokens::mutedForeground);
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    column->addWidget(buildEditor());
    row->addLayout(column, 1);

    auto* buttons = new QWidget;
    auto* actions = new WrapLayout(buttons, space::xxs, space::xs);
    actions->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_here =
        appButton(QStringLiteral("Here now"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    m_here->setObjectName(QStringLiteral("travelStopHereNow"));
    connect(m_here, &QPushButton::clicked, this, [this] { run(m_actions.onHere); });
    actions->addWidget(m_here);
    m_edit = new AppIconButton(IconId("pencil"), QStringLiteral("Edit stop"), 32);
    m_edit->setObjectName(QStringLiteral("travelStopEdit"));
    connect(m_edit, &QAbstractButton::clicked, this, &TravelStopRow::startEditing);
    actions->addWidget(m_edit);
    m_up = new AppIconButton(IconId("arrow-up"), QStringLiteral("Move up"), 32);
    m_up->setObjectName(QStringLiteral("travelStopUp"));
    connect(m_up, &QAbstractButton::clicked, this, [this] { run(m_actions.onUp); });
    actions->addWidget(m_up);
    m_down = new AppIconButton(IconId("arrow-down"), QStringLiteral("Move down"), 32);
    m_down->setObjectName(QStringLiteral("travelStopDown"));
    connect(m_down, &QAbstractButton::clicked, this, [this] { run(m_actions.onDown); });
    actions->addWidget(m_down);
    m_remove =
        appButton(QStringLiteral("Remove"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    m_remove->setObjectName(QStringLiteral("travelStopRemove"));
    connect(m_remove, &QPushButton::clicked, this, [this] { run(m_actions.onRemove); });
    actions->addWidget(m_remove);
    row->addWidget(buttons, 0, Qt::AlignTop);
}

QWidget* TravelStopRow::buildEditor()
{
    m_editor = new QWidget;
    m_editor->setObjectName(QStringLiteral("travelStopEditor"));
    auto* fields = new QVBoxLayout(m_editor);
    fields->setContentsMargins(0, 0, space::md, 0);
    fields->setSpacing(space::md);
    AppTextFieldOptions name;
    name.label = QStringLiteral("Stop name");
    m_nameField = new AppTextField(name);
    m_nameField->setObjectName(QStringLiteral("travelStopNameField"));
    AppTextFieldOptions notes;
    notes.label = QStringLiteral("Notes");
    notes.hint = QStringLiteral("What the party found here");
    m_notesField = new AppTextField(notes);
    m_notesField->setObjectName(QStringLiteral("travelStopNotesField"));
    // Both fields exist before either gets the filter, because eventFilter looks at both pointers.
    for (AppTextField* field : {m_nameField, m_notesField}) {
        field->lineEdit()->installEventFilter(this);
        fields->addWidget(field);
    }
    m_editor->hide();
    return m_editor;
}

// May arrive in the middle of an edit: the fields are not touched, so typed text survives, while
// later saves compare with the new m_stop. An empty onUp or onDown disables its button.
void TravelStopRow::setStop(int number, const Json& stop, bool isCurrent, Actions actions)
{
    m_number = number;
    m_stop = stop;
    m_actions = std::move(actions);
    m_numberLabel->setText(QString::number(number));
    showStop();
    setPartShown(m_here, !isCurrent);
    setPartShown(m_badge, isCurrent);
    m_up->setEnabled(bool(m_actions.onUp));
    m_down->setEnabled(bool(m_actions.onDown));
    // Of the values passed in, paintEvent uses only this one, so only a change of it calls for a
    // repaint of the card.
    if (isCurrent != m_isCurrent) {
        m_isCurrent = isCurrent;
        update();
    }
}

void TravelStopRow::showStop()
{
    // The fallback "Stop" is for display; startEditing fills the field from the stored name, which
    // may be empty.
    const QString name = travel::stopName(m_stop);
    m_name->setText(name.isEmpty() ? QStringLiteral("Stop") : name);
    const QString note = travel::stopNote(m_stop);
    m_note->setText(note);
    // During an edit the note stays hidden, even when setStop brings a new one.
    setPartShown(m_note, !note.isEmpty() && !m_editing);
}

void TravelStopRow::startEditing()
{
    // A call during an edit keeps the typed text and only brings the focus and selection back to
    // the name.
    if (!m_editing) {
        m_editing = true;
        m_nameField->setText(travel::stopName(m_stop));
        m_notesField->setText(travel::stopNote(m_stop));
        m_title->hide();
        m_note->hide();
        m_editor->show();
    }
    m_nameField->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_nameField->lineEdit()->selectAll();
}

void TravelStopRow::commitName()
{
    const QString name = m_nameField->text().trimmed();
    // A stop needs a name: an empty one is refused and the stored name comes back.
    if (name.isEmpty()) {
        m_nameField->setText(travel::stopName(m_stop));
        return;
    }
    // With "Oak" stored, " Oak " trims to the same name and saves nothing, so a second commit of a
    // saved name does no harm.
    if (name != travel::stopName(m_stop) && m_actions.onRename) {
        const auto action = m_actions.onRename; // saving updates this row and its actions
        action(name);
    }
}

// Unlike the name, empty notes are passed on, which is how a note is removed.
void TravelStopRow::commitNotes()
{
    const QString notes = m_notesField->text().trimmed();
    if (notes != travel::stopNote(m_stop) && m_actions.onNotes) {
        const auto action = m_actions.onNotes;
        action(notes);
    }
}

void TravelStopRow::stopEditing()
{
    if (!m_editing)
        return;
    // Cleared before the editor is hidden: hiding a focused field sends it FocusOut, which
    // eventFilter must then ignore. showStop also needs it cleared to bring the note back.
    m_editing = false;
    // Asked before hide, which moves the focus away.
    const bool hadFocus = m_editor->isAncestorOf(QApplication::focusWidget());
    m_editor->hide();
    m_title->show();
    showStop();
    // The keyboard stays on the row rather than falling to the start of the page.
    if (hadFocus)
        m_edit->setFocus(Qt::OtherFocusReason);
}

void TravelStopRow::cancelEditing()
{
    // The fields go back to the stored values first, so no later commit can pick up the abandoned
    // text.
    m_nameField->setText(travel::stopName(m_stop));
    m_notesField->setText(travel::stopNote(m_stop));
    stopEditing();
}

bool TravelStopRow::eventFilter(QObject* watched, QEvent* event)
{
    // This test comes first because m_name gets its filter before buildEditor makes the fields;
    // its events must return before m_nameField is used.
    if (watched == m_name) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            startEditing();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    const bool isName = watched == m_nameField->lineEdit();
    if (!m_editing || (!isName && watched != m_notesField->lineEdit()))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            cancelEditing();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Both fields are saved: Enter means "done" wherever it is pressed.
            commitName();
            // Saving the name may call setStop, which leaves the notes field alone, so the typed
            // notes are still there. An empty name is refused, yet the editor closes.
            commitNotes();
            stopEditing();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (isName)
            commitName();
        else
            commitNotes();
        // Moving between the two fields keeps the editor open; leaving the row closes it.
        // Where the focus went is known once the event has run its course.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // m_editing is tested again since Enter or Escape may have closed the editor
                // meanwhile. With no focus widget at all isAncestorOf gives false, so the editor
                // closes then too. Having this as the context drops the call if the row is gone.
                if (m_editing && !m_editor->isAncestorOf(QApplication::focusWidget()))
                    stopEditing();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TravelStopRow::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 px line on pixel centres: a row of 200 by 40 is
    // outlined from 0.5 to 199.5 across and 0.5 to 39.5 down.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_isCurrent) {
        // The current stop gets a border mixed from the primary and border colours over a faint
        // primary fill; other rows have no fill.
        painter.setPen(QPen(lerpColor(tokens.primary, tokens.border, 0.55), 1));
        painter.setBrush(withOpacity(tokens.primary, 0.08));
    } else {
        painter.setPen(QPen(tokens.border, 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 8, 8);
}

} // namespace rurevuru

#include "moc_travel_stop_row.cpp"

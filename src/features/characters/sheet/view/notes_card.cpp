/*
 * Lists the sheet's notes as bulleted rows and lets the user add one through a dialog. Display
 * runs from the stored text through noteLines to the keyed row list. Adding runs the other way:
 * the dialog's callback hands the trimmed input to append, which rewrites the stored text and then
 * calls the owner's callback. The card keeps no copy of the notes, so the sheet it refers to must
 * outlive it.
 */
#include "features/characters/sheet/view/notes_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/dialogs/prompt_text.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {
namespace {

QPushButton* addNoteButton()
{
    return appButton(
        QStringLiteral("Add note"),
        {.size = ButtonSize::Small, .icon = IconId("plus"), .name = QStringLiteral("sheetNotesAdd")});
}

} // namespace

// The add button is made in the base class arguments and recovered through trailing(), since m_add
// does not exist yet at that point.
NotesCard::NotesCard(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SectionCard(QStringLiteral("Notes"), QStringLiteral("Session reminders and table notes."), new QWidget,
                  addNoteButton(), parent, SectionStyle::Sheet),
      m_sheet(sheet), m_onChanged(std::move(onChanged)), m_add(qobject_cast<QPushButton*>(trailing())),
      m_column(new QVBoxLayout(body())),
      m_empty(
          new TextLabel(QStringLiteral("No notes yet. Add one for the next session."), TextRole::BodyMedium))
{
    setObjectName(QStringLiteral("sheetNotes"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(space::md);
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);
    m_column->addWidget(m_empty);
    m_rows = std::make_unique<KeyedRowList<QString>>(
        m_column,
        KeyedRowList<QString>::Recipe{
            .key = {},
            .make =
                [](const QString&, int) {
                    auto* row = new QWidget;
                    auto* layout = new QHBoxLayout(row);
                    layout->setContentsMargins(0, 0, 0, 0);
                    layout->setSpacing(0);
                    auto* bullet = new TextLabel(QStringLiteral("\u2022 "), TextRole::BodyMedium);
                    bullet->setColorToken(&AppTokens::mutedForeground);
                    auto* line = new TextLabel(QString(), TextRole::BodyMedium);
                    // The bullet is a TextLabel too, so the name is what lets the update step and
                    // shownLines find the text rather than the bullet.
                    line->setObjectName(QStringLiteral("noteLine"));
                    line->setWordWrap(true);
                    layout->addWidget(bullet, 0, Qt::AlignTop);
                    layout->addWidget(line, 1);
                    return row;
                },
            .update =
                [](QWidget* row, const QString& text) {
                    row->findChild<TextLabel*>(QStringLiteral("noteLine"))->setText(text);
                },
            .leave = {},
            .same = {},
        },
        1);
    m_rows->setEmptyState(m_empty);
    // The card serves as the connection's context, so the connection ends with it, and also as the
    // context for the dialog.
    connect(m_add, &QPushButton::clicked, this, [this] { addNote(this); });
    refresh();
}

QStringList NotesCard::noteLines(const QString& text)
{
    return nonBlankLines(text);
}

QString NotesCard::withNote(const QString& text, const QString& note)
{
    // Trimming first keeps blank lines from piling up at the join: "Buy rope\n\n" with "Rest"
    // gives "Buy rope\nRest". An old text of spaces alone counts as empty, so the result does not
    // begin with a line feed.
    const QString old = text.trimmed();
    return old.isEmpty() ? note : old + QLatin1Char('\n') + note;
}

QString NotesCard::storedText() const
{
    // Read from the sheet on every call, so an edit made elsewhere appears at the next refresh.
    return sheet::readText(sheet::at(sheet::at(m_sheet.sections, "notes"), "text"));
}

void NotesCard::refresh()
{
    m_rows->apply(noteLines(storedText()));
}

QStringList NotesCard::shownLines() const
{
    QStringList texts;
    for (const QWidget* row : m_rows->rows())
        texts << row->findChild<TextLabel*>(QStringLiteral("noteLine"))->text();
    return texts;
}

void NotesCard::append(const QString& note)
{
    // The sheet is changed before the callback runs, so the callback already finds the new note in
    // it. The rows are not rebuilt here; they follow at the next refresh.
    m_sheet.notes()["text"] = withNote(storedText(), note).toStdString();
    // An empty std::function would throw when called, so a card may be made without a callback.
    if (m_onChanged)
        m_onChanged();
}

AppDialog* NotesCard::addNote(QWidget* context)
{
    AppTextFieldOptions fieldOptions;
    fieldOptions.label = QStringLiteral("Note");
    fieldOptions.hint = QStringLiteral("Check the trapped chest before resting\u2026");
    fieldOptions.minLines = 4;
    fieldOptions.maxLines = 8;
    fieldOptions.required = true;
    fieldOptions.autofocus = true;
    auto* field = new AppTextField(fieldOptions);
    field->setObjectName(QStringLiteral("noteField"));
    // Matches the width passed to openPrompt below; change the two together.
    field->setFixedWidth(420);

    PromptFrame frame;
    frame.title = QStringLiteral("Add note");
    frame.confirmLabel = QStringLiteral("Add note");
    frame.description = QStringLiteral("Saved to this character sheet immediately.");
    frame.dialogName = QStringLiteral("addNoteDialog");
    frame.cancelName = QStringLiteral("noteCancel");
    frame.confirmName = QStringLiteral("noteSubmit");
    // The dialog outlives nothing it points at: the card may go while it is open.
    const QPointer<NotesCard> card(this);
    // Becomes null when the field is deleted, so the callback can tell whether there is still a
    // text to read.
    const QPointer<AppTextField> input(field);
    return openPrompt(context, field, 420, frame, [card, input](bool confirmed) {
        // If the field is gone the note is empty, and the test below then drops it just like a
        // blank one.
        const QString note = input ? input->text().trimmed() : QString();
        // All three must hold: cancelling, a deleted card or an input of spaces alone leaves the
        // sheet untouched.
        if (confirmed && card && !note.isEmpty())
            card->append(note);
    });
}

} // namespace rurevuru

#include "moc_notes_card.cpp"

/*
 * Lets the user choose one backup file and import it, one run at a time. The chosen path, the file
 * name and the busy flag are the state the steps share: choosing fills the first two, importing
 * checks the file on disk and raises the flag, and the finishing step lowers it and shows the
 * outcome. The panel starts with the file row alone; the notes and then the buttons are built on
 * later requests, so their pointers stay null until then.
 */
#include "features/settings/import_page.h"

#include "data/formats/json_import_steps.h"
#include "features/settings/settings_card_body.h"
#include "features/settings/settings_muted_list.h"
#include "features/settings/settings_text.h"
#include "platform/dev_log.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "ui/import_flow.h"
#include "widgets/app_alert.h"
#include "widgets/app_button.h"
#include "widgets/app_file_field.h"
#include "widgets/app_spinner.h"
#include "widgets/section_card.h"
#include "widgets/text_runs_label.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

// The location carried by the link in the first note; a click on it hands this string to goTo.
const QString kCharactersPath = QStringLiteral("/characters");
constexpr int kFileGap = 12;
constexpr qreal kSpinnerSize = 16;

} // namespace

// Builds the file row, the error line and the hint. No import button exists yet, which is fine for
// setBusy: its calls start from import(), and that is reached by clicking the button.
ImportPage::ImportPage(StateContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    m_fileRow = new AppFileRow;
    m_fileRow->setObjectName(QStringLiteral("settings-import-file"));
    m_fileRow->setButtonLabel(QStringLiteral("Choose File"));
    m_fileRow->setEmptyLabel(QStringLiteral("No file chosen"));
    m_fileRow->setGap(kFileGap);
    m_fileRow->setFilled(true);
    m_fileRow->setAccessibleName(QStringLiteral("Choose File"));
    connect(m_fileRow, &QAbstractButton::clicked, this, &ImportPage::chooseFile);

    m_fileError = new AppAlert(QString());
    m_fileError->setObjectName(QStringLiteral("settings-import-error"));
    m_fileError->hide();

    m_hint = new TextRunsLabel;
    m_hint->setObjectName(QStringLiteral("settings-import-hint"));
    m_hint->setTextFont(roleFont(TypeRole::Detail));
    m_hint->setLineHeight(1.4);
    m_hint->setColorToken(&AppTokens::mutedForeground);
    // The limit is spelled out in this text and again in sizeProblem, apart from kMaxBytes, so a
    // new limit means changing all three together.
    m_hint->setRuns({{QStringLiteral("Max 5 MB. Accepts ")},
                     {QStringLiteral("rurevuru-export"), false, true},
                     {QStringLiteral(" backups and Fifth Edition Character Sheet ")},
                     {QStringLiteral(".json"), false, true},
                     {QStringLiteral(" / XML.")}});

    m_body = new SettingsCardBody;
    m_body->addChild(settingsStack(
        {new SettingsLabel(QStringLiteral("JSON file")), m_fileRow, m_fileError, m_hint}, space::md));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new SectionCard(QStringLiteral("Import JSON"),
                        QStringLiteral("Upload a file from Export or a Fifth Edition Character "
                                       "Sheet .json. Exports are imported as new copies and never "
                                       "overwrite existing records; a backup of unsent changes brings "
                                       "those changes back instead."),
                        m_body));
    showChoice();
}

// Picks the next part by what is still null: the first call builds the notes, the second the
// buttons, and from the third on it returns null to say that nothing is left. buildNotes sets
// m_notes itself, while m_buttons is set here; without either assignment the same part would be
// built again.
QWidget* ImportPage::makeNextPart()
{
    if (m_notes == nullptr)
        return buildNotes();
    if (m_buttons == nullptr)
        return m_buttons = buildImportButtons();
    return nullptr;
}

void ImportPage::placePart(QWidget* part)
{
    // Each call passes on the stop the previous one returned, so parts must be placed in the order
    // they were made. The buttons are recognised by m_buttons, already set in makeNextPart, and
    // keep to the left; the notes get the default alignment.
    m_lastStop = m_body->addPart(this, m_lastStop, part, part == m_buttons ? Qt::AlignLeft : Qt::Alignment());
}

QWidget* ImportPage::buildNotes()
{
    m_notes = new SettingsMutedList(
        {{{QStringLiteral(
              "Characters restore full sheets and page preferences. Fifth Edition Character "
              "Sheet exports become new characters. To review mapped fields before saving, use ")},
          {QStringLiteral("Characters \u2192 Import JSON"), false, false, kCharactersPath},
          {QStringLiteral(".")}},
         {{QStringLiteral("NPCs restore lite sheets (campaign links from the file are not reused).")}},
         {{QStringLiteral("Campaigns create a new campaign you own, re-import included full sheets, and "
                          "attempt to re-invite listed members.")}},
         {{QStringLiteral(
             "A backup of unsent changes, saved on this device when you logged out, another "
             "account logged in here or the server ended the session before they were sent, brings "
             "them back into the account it was saved for: you see "
             "what it will do first, and records changed or deleted since stay as they are here. "
             "Such a file that cannot be verified as written here imports copies of the records its "
             "changes save, after you see how many.")}}});
    m_notes->setObjectName(QStringLiteral("settings-import-notes"));
    // The link sits in the first note, and this listens to the first label alone. If the notes are
    // reordered, the connection has to follow the one with the link.
    connect(m_notes->itemLabels().front(), &TextRunsLabel::linkActivated, this,
            [this](const QString& location) { goTo(this, location); });

    return m_notes;
}

// Puts the idle and the busy button side by side in one row; setBusy shows one and hides the
// other, so they take turns in the same place.
QWidget* ImportPage::buildImportButtons()
{
    m_import = appButton(QStringLiteral("Import"), {.variant = ButtonVariant::Filled,
                                                    .icon = IconId("upload"),
                                                    .name = QStringLiteral("settings-import")});
    connect(m_import, &QPushButton::clicked, this, &ImportPage::import);

    // While the file is read, the same button with a turning ring where the icon was.
    m_busyButton = appButton(
        QString(), {.variant = ButtonVariant::Filled, .name = QStringLiteral("settings-import-busy")});
    m_busyButton->setEnabled(false);
    m_spinner = new AppSpinner(kSpinnerSize);
    m_spinner->setColorToken(&AppTokens::primaryForeground);
    auto* label = new TextLabel(QStringLiteral("Import"), TextRole::LabelLarge);
    label->setTextFont(roleFont(TypeRole::Label));
    label->setColorToken(&AppTokens::primaryForeground);
    // The ring and label are laid out inside the button, which has no text of its own. setBusy
    // reads this layout's minimum width to make the button wide enough for them.
    auto* inside = new QHBoxLayout(m_busyButton);
    inside->setContentsMargins(space::xl, 0, space::xl, 0);
    inside->setSpacing(space::md);
    inside->addWidget(m_spinner, 0, Qt::AlignVCenter);
    inside->addWidget(label, 0, Qt::AlignVCenter);
    m_busyButton->hide();

    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_import);
    row->addWidget(m_busyButton);
    return holder;
}

// The limit is 5 * 1024 * 1024 = 5242880 bytes: 5242880 gives an empty string, 5242881 gives the
// refusal. import() takes a non-empty result as the reason to stop.
QString ImportPage::sizeProblem(qint64 bytes)
{
    return bytes > kMaxBytes ? QStringLiteral("File is larger than 5 MB.") : QString();
}

// Cancelling the dialog leaves the earlier choice and its error as they were. A new choice
// replaces both path and name and hides the error, which was about the old file. Existence and
// size are left to import().
void ImportPage::chooseFile()
{
    if (m_busy)
        return;
    QPointer<ImportPage> self(this);
    FileDialogs& dialogs = m_container.read(fileDialogsProvider).get();
    const std::optional<QString> path =
        dialogs.openFile(QStringLiteral("Import JSON"), {QStringLiteral("json"), QStringLiteral("xml")});
    // The dialog is modal: the page may have gone while it was open.
    if (!self || !path || path->isEmpty())
        return;
    m_path = *path;
    m_fileName = QFileInfo(*path).fileName();
    m_fileError->hide();
    showChoice();
}

// Checks the file when the button is clicked, not when it was chosen, since it can be deleted or
// grow in between. Each early return comes before setBusy(true), so a refused file leaves the page
// ready for another try.
void ImportPage::import()
{
    if (m_busy)
        return;
    if (!m_path) {
        // With no file there is nothing to mark as wrong, so this goes to the toast and not to the
        // error line.
        toast(this, QStringLiteral("Choose a JSON file first."));
        return;
    }
    const QFileInfo file(*m_path);
    // A folder put in the file's place is as gone as a deleted file.
    if (!file.exists() || !file.isFile()) {
        showFileError(QStringLiteral("File not found."));
        return;
    }
    if (const QString problem = sizeProblem(file.size()); !problem.isEmpty()) {
        showFileError(problem);
        return;
    }
    // Raised before the hand-over, so that the setBusy(false) in finishImport comes last however
    // soon the result arrives. Until then chooseFile and import return at once, and m_path keeps
    // naming the file being read.
    setBusy(true);
    // Read on a worker while the busy state turns; a backup of unsent changes asks first.
    QPointer<ImportPage> self(this);
    // The result may come after the page is gone; the guarded pointer is then null and the report
    // is dropped without touching the page.
    importWithQuestion(this, m_container, *m_path, [self](const ImportReport& result) {
        if (self)
            self->finishImport(result);
    });
}

void ImportPage::finishImport(const ImportReport& result)
{
    if (result.failed()) {
        // The page says it in one line; the parser's words about the file go to the log.
        m_container.read(sessionSeamsProvider).log().write(QStringLiteral("Import failed"), result.error);
    }
    // Comes before the outcomes are told apart, so the import button returns after failure,
    // cancelling and success alike.
    setBusy(false);
    // A failed import keeps the path, so the same file can be tried again. showFileError already
    // raises a toast, and returning here avoids a second one.
    if (result.failed()) {
        showFileError(result.message());
        return;
    }
    // With 3 imported and 0 restored the choice is cleared, so another click asks for a file
    // instead of making 3 more copies. With 0 and 0 the file stays chosen.
    if (result.imported > 0 || result.restored > 0) {
        m_path.reset();
        m_fileName.clear();
        m_fileError->hide();
        showChoice();
    }
    // Someone who cancelled knows that nothing was done, so no toast follows.
    if (!result.cancelled)
        toast(this, result.message());
}

void ImportPage::setBusy(bool busy)
{
    m_busy = busy;
    // The busy face takes the place of the button without moving anything around it.
    if (busy)
        m_busyButton->setFixedSize(std::max(m_import->width(), m_busyButton->layout()->minimumSize().width()),
                                   m_import->height());
    m_fileRow->setEnabled(!busy);
    m_import->setVisible(!busy);
    m_busyButton->setVisible(busy);
}

void ImportPage::showFileError(const QString& message)
{
    m_fileError->setMessage(message);
    m_fileError->show();
    toast(this, message);
}

// Mirrors m_fileName into the row, so it must run after each change of that field. An empty name
// also removes the tooltip.
void ImportPage::showChoice()
{
    m_fileRow->setFileName(m_fileName);
    m_fileRow->setToolTip(m_fileName);
}

} // namespace rurevuru

#include "moc_import_page.cpp"

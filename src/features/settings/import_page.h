#pragma once

#include "features/settings/settings_panel_parts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace rurevuru {

class AppAlert;
class AppFileRow;
class AppSpinner;
struct ImportReport;
class SettingsCardBody;
class SettingsMutedList;
class StateContainer;
class TextRunsLabel;

// Reads a JSON backup into the store as new copies, or brings back a backup of unsent
// changes after asking (ui/import_flow.h). The page chooses the file, checks that
// it is there and small enough, and says exactly what the import did: a backup that
// silently failed is how years of play get lost. The file's choice comes with the panel, the
// notes (long texts to break into lines) and then the import button as its later parts.
class ImportPage : public QWidget, public SettingsPanelParts
{
    Q_OBJECT

public:
    // A file of exactly this many bytes is imported; one byte more is refused.
    static constexpr qint64 kMaxBytes = 5 * 1024 * 1024;

    explicit ImportPage(StateContainer& container, QWidget* parent = nullptr);

    // The refusal for a file of this size, empty when it may be imported.
    static QString sizeProblem(qint64 bytes);

    bool isBusy() const { return m_busy; }
    std::optional<QString> chosenPath() const { return m_path; }
    AppFileRow* fileRow() const { return m_fileRow; }
    // Why the chosen file was not imported; hidden when nothing went wrong with it.
    AppAlert* fileError() const { return m_fileError; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* busyButton() const { return m_busyButton; }
    TextRunsLabel* hint() const { return m_hint; }
    SettingsMutedList* notes() const { return m_notes; }

    QWidget* makeNextPart() override;
    bool placesPartsInside() const override { return true; }
    void placePart(QWidget* part) override;

private:
    QWidget* buildNotes();
    QWidget* buildImportButtons();
    void chooseFile();
    void import();
    void finishImport(const ImportReport& result);
    void setBusy(bool busy);
    void showChoice();
    // Says it in the toast and beside the file, where it stays until another file is chosen.
    void showFileError(const QString& message);

    StateContainer& m_container;
    std::optional<QString> m_path;
    QString m_fileName;
    bool m_busy = false;
    AppFileRow* m_fileRow = nullptr;
    AppAlert* m_fileError = nullptr;
    TextRunsLabel* m_hint = nullptr;
    SettingsMutedList* m_notes = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_busyButton = nullptr;
    AppSpinner* m_spinner = nullptr;
    SettingsCardBody* m_body = nullptr;
    QWidget* m_buttons = nullptr;
    QPointer<QWidget> m_lastStop;
};

} // namespace rurevuru

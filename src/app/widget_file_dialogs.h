#pragma once

#include "data/formats/file_dialog_folder.h"
#include "platform/file_dialogs.h"

namespace rurevuru {

// The desktop's own file pickers. The seam answers synchronously, so the picker is the
// platform's modal one. Each picker opens where the user last picked a file (see
// FileDialogFolder), not in the program's working folder.
class WidgetFileDialogs final : public FileDialogs
{
public:
    explicit WidgetFileDialogs(FileDialogFolder folder);

    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QStringList& extensions) override;
    std::optional<QString> openFile(const QString& title, const QStringList& extensions) override;

private:
    FileDialogFolder m_folder;
};

} // namespace rurevuru

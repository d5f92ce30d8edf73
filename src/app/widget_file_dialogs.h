#pragma once

#include "platform/file_dialogs.h"

namespace rurevuru {

// The desktop's own file pickers. The seam answers synchronously, so the picker is the
// platform's modal one.
class WidgetFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QStringList& extensions) override;
    std::optional<QString> openFile(const QString& title, const QStringList& extensions) override;
};

} // namespace rurevuru

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace rurevuru {

// The native file pickers. The real implementation lives with the screens (it needs the
// widgets library); the core only asks for a path.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Asks where to save. `extensions` are without the dot ("json"). Nothing when cancelled.
    virtual std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                            const QStringList& extensions) = 0;
    // Asks for one existing file. Nothing when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QStringList& extensions) = 0;
};

} // namespace rurevuru

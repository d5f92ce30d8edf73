#pragma once

#include "platform/file_dialogs.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rurevuru::test {

// Answers every dialog with the path a test set (nothing means the user cancelled) and
// remembers what each dialog was asked.
class FakeFileDialogs final : public FileDialogs
{
public:
    struct Request
    {
        QString kind; // "save" or "open"
        QString title;
        QString suggestedName;
        QStringList extensions;
    };

    std::optional<QString> saveAnswer;
    std::optional<QString> openAnswer;
    std::vector<Request> requests;

    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QStringList& extensions) override
    {
        requests.push_back({QStringLiteral("save"), title, suggestedName, extensions});
        return saveAnswer;
    }

    std::optional<QString> openFile(const QString& title, const QStringList& extensions) override
    {
        requests.push_back({QStringLiteral("open"), title, QString(), extensions});
        return openAnswer;
    }

    const Request& last() const { return requests.back(); }
};

} // namespace rurevuru::test

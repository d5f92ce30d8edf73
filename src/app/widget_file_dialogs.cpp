/*
 * Asks the user for a path to save or open, blocking until the picker closes. A chosen path is
 * handed to m_folder, which also supplies the starting place of each picker; a cancelled one gives
 * nullopt and leaves m_folder as it was.
 */
#include "app/widget_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace rurevuru {

namespace {

// Joins the extensions into one filter: "csv" and "json" become "*.csv *.json". An empty list
// gives an empty string, so no filter is set.
QString filterOf(const QStringList& extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return patterns.join(QLatin1Char(' '));
}

// Null while none of the program's windows is active; the picker then opens without a parent.
QWidget* owner()
{
    return QApplication::activeWindow();
}

} // namespace

WidgetFileDialogs::WidgetFileDialogs(FileDialogFolder folder) : m_folder(std::move(folder)) {}

std::optional<QString> WidgetFileDialogs::saveFile(const QString& title, const QString& suggestedName,
                                                   const QStringList& extensions)
{
    const QString path =
        QFileDialog::getSaveFileName(owner(), title, m_folder.startFor(suggestedName), filterOf(extensions));
    if (path.isEmpty())
        return std::nullopt;
    m_folder.remember(path);
    return path;
}

std::optional<QString> WidgetFileDialogs::openFile(const QString& title, const QStringList& extensions)
{
    const QString path = QFileDialog::getOpenFileName(owner(), title, m_folder.start(), filterOf(extensions));
    if (path.isEmpty())
        return std::nullopt;
    m_folder.remember(path);
    return path;
}

} // namespace rurevuru

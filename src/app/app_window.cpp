#include "app/app_window.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

namespace rurevuru {

QStringList windowIconCandidates(const QString& workingDir, const QString& executableDir)
{
    const QDir working(workingDir);
    const QDir executable(executableDir);
    return {working.filePath(QStringLiteral("windows/runner/resources/app_icon.ico")),
            working.filePath(QStringLiteral("assets/icons/app_icon.ico")),
            executable.filePath(QStringLiteral("data/assets/icons/app_icon.ico"))};
}

QString findWindowIcon(const QString& workingDir, const QString& executableDir)
{
    for (const QString& candidate : windowIconCandidates(workingDir, executableDir)) {
        // A candidate whose existence cannot be told (an unreadable folder) counts as missing.
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

QRect centredGeometry(const QRect& available, const QSize& size)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(available.center());
    return rect;
}

QScreen* screenUnderPointer()
{
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

void prepareWindow(QWidget* window)
{
    window->resize(kStartWindowSize);
    if (QScreen* screen = screenUnderPointer())
        window->move(centredGeometry(screen->availableGeometry(), kStartWindowSize).topLeft());
    window->setMinimumSize(kMinimumWindowSize);
    window->setWindowTitle(kWindowTitle);
}

QString setWindowIcon(QWidget* window, const QString& workingDir, const QString& executableDir)
{
    const QString file = findWindowIcon(workingDir, executableDir);
    if (!file.isEmpty())
        window->setWindowIcon(QIcon(file));
    return file;
}

void showAndFocus(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace rurevuru

#include "app/app_window.h"

#include "app/ico_file.h"

#include <QBackingStore>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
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

QRect fittedGeometry(const QRect& available, const QMargins& frame, const QSize& wanted, const QSize& minimum)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    QRect outer = centredGeometry(available, size.grownBy(frame));
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    return outer.marginsRemoved(frame);
}

namespace {

// Fits the window again once its frame is known: the first time it is shown framed, it is
// made to fit the available area with that frame, and then left to the user. A window given
// another size before that (by whoever shows it) keeps the size it was given.
class FrameFitter final : public QObject
{
public:
    FrameFitter(QWidget* window, QSize start) : QObject(window), m_window(window), m_start(start)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
            QMetaObject::invokeMethod(this, &FrameFitter::fitOnceFramed, Qt::QueuedConnection);
        return false;
    }

private:
    void fitOnceFramed()
    {
        if (m_done || !m_window->isVisible() || m_window->isMaximized() || m_window->isFullScreen())
            return;
        const QRect outer = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (frame.isNull())
            return; // not framed yet (or never: no window manager)
        m_done = true;
        m_window->removeEventFilter(this);
        deleteLater();
        QScreen* screen = m_window->screen();
        if (!screen || m_window->size() != m_start || screen->availableGeometry().contains(outer))
            return;
        m_window->setGeometry(
            fittedGeometry(screen->availableGeometry(), frame, m_window->size(), m_window->minimumSize()));
    }

    QWidget* m_window;
    QSize m_start;
    bool m_done = false;
};

} // namespace

QScreen* screenUnderPointer()
{
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

void prepareWindow(QWidget* window)
{
    window->setMinimumSize(kMinimumWindowSize);
    window->setWindowTitle(kWindowTitle);
    QScreen* screen = screenUnderPointer();
    if (!screen) {
        window->resize(kStartWindowSize);
        return;
    }
    // Before it is shown the window has no frame yet: fit the inside, then again framed.
    const QRect start = fittedGeometry(screen->availableGeometry(), QMargins());
    window->resize(start.size());
    window->move(start.topLeft());
    new FrameFitter(window, start.size());
}

QString setWindowIcon(QWidget* window, const QString& workingDir, const QString& executableDir)
{
    const QString file = findWindowIcon(workingDir, executableDir);
    if (!file.isEmpty())
        window->setWindowIcon(iconOfIcoFile(file));
    return file;
}

void prepareBackingStore(QWidget* window, int part, int parts)
{
    if (window->isVisible() || parts <= 0 || part < 0 || part >= parts)
        return;
    window->winId();
    QBackingStore* store = window->backingStore();
    if (store == nullptr)
        return;
    // The size the first paint asks for: the store is then kept as it is.
    const QSize size = window->size();
    if (store->size() != size)
        store->resize(size);
    const int top = size.height() * part / parts;
    const QRect rows(0, top, size.width(), size.height() * (part + 1) / parts - top);
    if (rows.isEmpty())
        return;
    store->beginPaint(rows);
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter painter(device);
        painter.fillRect(rows, window->palette().color(QPalette::Window));
    }
    store->endPaint();
}

void layOutBeforeShow(QWidget* window)
{
    if (window->isVisible())
        return;
    // Rendering a hidden window lays it out first, its widgets given their sizes as if shown;
    // a pixel of it costs next to nothing beyond that.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    window->render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
}

void paintBandAhead(QWidget* window, int part, int parts)
{
    if (window->isVisible() || parts <= 0 || part < 0 || part >= parts)
        return;
    const QSize size = window->size();
    const int top = size.height() * part / parts;
    const QRect band(0, top, size.width(), size.height() * (part + 1) / parts - top);
    if (band.isEmpty())
        return;
    // Into the window's own memory, as its paint will: the glyphs drawn are those that paint
    // uses, and no picture of the band's size is added to what the start holds.
    window->winId();
    QBackingStore* store = window->backingStore();
    if (store == nullptr)
        return;
    if (store->size() != size)
        store->resize(size);
    store->beginPaint(band);
    if (QPaintDevice* device = store->paintDevice())
        window->render(device, band.topLeft(), QRegion(band));
    store->endPaint();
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

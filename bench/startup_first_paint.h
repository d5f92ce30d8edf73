#pragma once

// Shared by the two start-up probes: reports the wall-clock moment at which a widget of
// the given object name has been painted for the first time, then ends the program.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>

class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(QString objectName) : m_name(std::move(objectName))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->objectName() == m_name) {
            m_seen = true;
            // Runs once the whole frame this paint belongs to has been drawn and flushed.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    const auto now = std::chrono::system_clock::now().time_since_epoch();
                    std::printf("first_paint_ns=%lld\n",
                                static_cast<long long>(
                                    std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_name;
    bool m_seen = false;
};

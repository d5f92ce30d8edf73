#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>

class QSocketNotifier;

namespace rurevuru::server {

// One connected stream socket, owned by its descriptor, read and written without blocking.
// Unlike QTcpSocket it keeps the sending side open when the peer has stopped sending (a
// half-close), so a request that came in just before can still be answered; and it reads
// only when asked, so a connection that is paused takes nothing more from the kernel.
class StreamSocket final : public QObject
{
    Q_OBJECT

public:
    // Takes the descriptor (a TCP socket, or one end of a socket pair); made non-blocking.
    explicit StreamSocket(int descriptor, QObject* parent = nullptr);
    ~StreamSocket() override;

    // Up to `maxBytes` of what has arrived; empty when nothing is waiting. Reading the end
    // of the stream sets atEnd(); a failure sets failed().
    QByteArray read(qsizetype maxBytes);
    bool atEnd() const { return m_atEnd; }
    bool failed() const { return m_failed; }
    // What has arrived in the kernel and was not read yet.
    qint64 kernelBytesToRead() const;

    // Whether readable() is emitted when bytes or the end arrive.
    void setReading(bool reading);

    // Queues bytes to send; what the kernel does not take at once goes out as it can. The
    // bytes are kept as they are (shared, never copied) until all of them went out.
    void write(const QByteArray& bytes);
    qsizetype bytesToWrite() const { return m_outBytes - m_outSent; }
    // The memory the queued writes hold: each whole until its last byte went out.
    qsizetype heldBytes() const { return m_outBytes; }
    // What was written and has not left the kernel yet (not yet taken by the peer).
    qint64 kernelBytesToWrite() const;
    // Closes the sending side once everything queued is out.
    void shutdownWhenWritten();

    // Stops everything and closes the descriptor; nothing is emitted afterwards.
    void close();
    bool isOpen() const { return m_descriptor >= 0; }

    QString peerAddress() const;

signals:
    void readable();
    // Some queued bytes went out (bytesToWrite() is smaller).
    void wrote();
    // Sending failed (the peer reset the connection); the socket is closed.
    void broken();

private:
    void flushOut();
    void fail();

    int m_descriptor;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    std::deque<QByteArray> m_out;
    qsizetype m_outBytes = 0; // of all the writes queued
    qsizetype m_outSent = 0;  // of the first one
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_shutdownWanted = false;
    bool m_shutDown = false;
};

} // namespace rurevuru::server

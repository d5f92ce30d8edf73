#include "stream_socket.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace rurevuru::server {

namespace {

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// How many queued writes one send takes at most: a head and its body go out together.
constexpr std::size_t kWritesPerSend = 8;

} // namespace

StreamSocket::StreamSocket(int descriptor, QObject* parent) : QObject(parent), m_descriptor(descriptor)
{
    const int flags = ::fcntl(m_descriptor, F_GETFL);
    ::fcntl(m_descriptor, F_SETFL, flags | O_NONBLOCK);
    // A reply is written whole as soon as it is ready; nothing is gained by waiting for
    // more (fails harmlessly on a socket pair).
    const int one = 1;
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_readNotifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    m_writeNotifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] {
        // Level-triggered: the notifier fires again until the bytes are taken, so it waits
        // while the reader does not want them.
        emit readable();
    });
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { flushOut(); });
}

StreamSocket::~StreamSocket()
{
    close();
}

QByteArray StreamSocket::read(qsizetype maxBytes)
{
    if (m_descriptor < 0 || m_atEnd || maxBytes <= 0)
        return {};
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    ssize_t got = 0;
    do {
        got = ::recv(m_descriptor, bytes.data(), size_t(maxBytes), 0);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        bytes.truncate(got);
        return bytes;
    }
    if (got == 0) {
        m_atEnd = true;
        m_readNotifier->setEnabled(false);
    } else if (!wouldBlock(errno)) {
        m_atEnd = true;
        m_failed = true;
        m_readNotifier->setEnabled(false);
    }
    return {};
}

void StreamSocket::setReading(bool reading)
{
    if (m_descriptor >= 0 && !m_atEnd)
        m_readNotifier->setEnabled(reading);
}

void StreamSocket::write(const QByteArray& bytes)
{
    if (m_descriptor < 0 || bytes.isEmpty())
        return;
    m_out.push_back(bytes); // shared, not copied
    m_outBytes += bytes.size();
    flushOut();
}

void StreamSocket::flushOut()
{
    if (m_descriptor < 0)
        return;
    const qsizetype before = bytesToWrite();
    while (!m_out.empty()) {
        iovec parts[kWritesPerSend];
        std::size_t count = 0;
        for (auto it = m_out.begin(); it != m_out.end() && count < kWritesPerSend; ++it, ++count) {
            const qsizetype skip = count == 0 ? m_outSent : 0;
            parts[count].iov_base = const_cast<char*>(it->constData() + skip);
            parts[count].iov_len = std::size_t(it->size() - skip);
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        // MSG_NOSIGNAL: a peer that went away is a failed send here, not a SIGPIPE.
        const ssize_t sent = ::sendmsg(m_descriptor, &message, MSG_NOSIGNAL);
        if (sent <= 0) {
            if (sent == 0 || wouldBlock(errno))
                break;
            return fail();
        }
        // A write that went out whole is let go of at once.
        qsizetype left = qsizetype(sent);
        while (left > 0 && left >= m_out.front().size() - m_outSent) {
            left -= m_out.front().size() - m_outSent;
            m_outBytes -= m_out.front().size();
            m_out.pop_front();
            m_outSent = 0;
        }
        m_outSent += left;
    }
    if (m_out.empty() && m_shutdownWanted && !m_shutDown) {
        m_shutDown = true;
        ::shutdown(m_descriptor, SHUT_WR);
    }
    m_writeNotifier->setEnabled(bytesToWrite() > 0);
    if (bytesToWrite() < before)
        emit wrote();
}

void StreamSocket::shutdownWhenWritten()
{
    m_shutdownWanted = true;
    flushOut();
}

void StreamSocket::fail()
{
    m_failed = true;
    close();
    emit broken();
}

void StreamSocket::close()
{
    if (m_descriptor < 0)
        return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_descriptor);
    m_descriptor = -1;
    m_out.clear();
    m_outBytes = 0;
    m_outSent = 0;
}

qint64 StreamSocket::kernelBytesToRead() const
{
    int waiting = 0;
    if (m_descriptor < 0 || ::ioctl(m_descriptor, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

qint64 StreamSocket::kernelBytesToWrite() const
{
    int queued = 0;
    if (m_descriptor < 0 || ::ioctl(m_descriptor, SIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
}

QString StreamSocket::peerAddress() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (m_descriptor < 0 || ::getpeername(m_descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    if (address.ss_family != AF_INET && address.ss_family != AF_INET6)
        return {}; // a socket pair has no address
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address)).toString();
}

} // namespace rurevuru::server

#include "moc_stream_socket.cpp"

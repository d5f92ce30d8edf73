/*
 * Writes large replies to nameless files on the disk and reads them back piece by piece, within a
 * byte budget shared by all accounts. ReplySpool::open claims the whole size in Room before it
 * makes the file, and the claim then travels with the descriptor: the Writer holds both while
 * bytes are appended, and finish hands both to a SpooledBody. Whichever of the two holds the
 * descriptor last closes it and gives the claim back, once. Room is held through shared pointers,
 * so it outlives the spool while a body is still being read.
 */
#include "reply_spool.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace rurevuru::server {

namespace {

// Written out in blocks of this size: few calls, little memory.
constexpr std::size_t kWriteBlockBytes = 1024 * 1024;

// A file of its own in the folder, its name removed at once: it lasts as long as its
// descriptor and is never found by anyone else.
int unnamedFile(const QString& folder)
{
    // mkostemp writes the name it picked over the X characters, so the array must be writable.
    QByteArray name = QFile::encodeName(folder) + "/.reply-XXXXXX";
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0)
        throw ReplySpool::Failure("A reply cannot be written out: " + std::string(std::strerror(errno)));
    ::unlink(name.constData());
    return descriptor;
}

void writeOut(int descriptor, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw ReplySpool::Failure("A reply cannot be written out: " +
                                      std::string(n < 0 ? std::strerror(errno) : "nothing was taken"));
        done += std::size_t(n);
    }
}

} // namespace

struct SpooledBody::Room
{
    explicit Room(qint64 budget) : budget(budget) {}

    bool take(qint64 bytes, const QString& account)
    {
        std::lock_guard guard(lock);
        // The index operator adds an entry of zero for a new account; a refusal takes it out
        // again, so byAccount keeps only accounts that hold bytes.
        qint64& mine = byAccount[account];
        const bool alone = held == 0;
        // With a budget of 400 and 100 held, 60 of it by this account, 40 more are taken and 41
        // refused, since a quarter is 100. With nothing held neither limit is tested.
        if (!alone && (held + bytes > budget || mine + bytes > budget / 4)) {
            if (mine == 0)
                byAccount.remove(account);
            return false;
        }
        held += bytes;
        mine += bytes;
        return true;
    }

    void give(qint64 bytes, const QString& account)
    {
        std::lock_guard guard(lock);
        held -= bytes;
        const auto mine = byAccount.find(account);
        if (mine != byAccount.end() && (*mine -= bytes) <= 0)
            byAccount.erase(mine);
    }

    const qint64 budget;
    std::mutex lock;
    qint64 held = 0;
    QHash<QString, qint64> byAccount;
};

SpooledBody::SpooledBody(int descriptor, qint64 size, std::shared_ptr<Room> room, QString account)
    : m_descriptor(descriptor), m_size(size), m_room(std::move(room)), m_account(std::move(account))
{}

SpooledBody::~SpooledBody()
{
    ::close(m_descriptor);
    m_room->give(m_size, m_account);
}

QByteArray SpooledBody::read(qint64 offset, qint64 bytes) const
{
    // An offset at or past the end gives an empty piece: of a size of 10, offset 8 leaves 2 bytes
    // and offset 12 none.
    bytes = std::max<qint64>(0, std::min(bytes, m_size - offset));
    QByteArray piece(qsizetype(bytes), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes) {
        // pread is given its place and leaves the descriptor's own position alone, so readers on
        // several threads do not disturb each other.
        const ssize_t n = ::pread(m_descriptor, piece.data() + got, std::size_t(bytes - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    piece.truncate(qsizetype(got));
    return piece;
}

ReplySpool::Writer::Writer(int descriptor, qint64 size, std::shared_ptr<SpooledBody::Room> room,
                           QString account)
    : m_descriptor(descriptor), m_size(size), m_room(std::move(room)), m_account(std::move(account))
{
    m_buffer.reserve(kWriteBlockBytes);
}

// The descriptor of -1 marks the emptied writer, whose destructor then neither closes nor gives
// back anything.
ReplySpool::Writer::Writer(Writer&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_size(other.m_size), m_written(other.m_written),
      m_buffer(std::move(other.m_buffer)), m_room(std::move(other.m_room)),
      m_account(std::move(other.m_account))
{}

ReplySpool::Writer::~Writer()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_room->give(m_size, m_account);
}

void ReplySpool::Writer::append(std::string_view bytes)
{
    m_written += qint64(bytes.size());
    // Flushing first keeps the order: a large piece that bypasses the buffer must land after the
    // small ones before it.
    if (m_buffer.size() + bytes.size() > kWriteBlockBytes)
        flush();
    if (bytes.size() >= kWriteBlockBytes)
        writeOut(m_descriptor, bytes); // a large stored text goes out as it is, not copied
    else
        m_buffer.append(bytes);
}

void ReplySpool::Writer::flush()
{
    writeOut(m_descriptor, m_buffer);
    m_buffer.clear();
}

std::shared_ptr<const SpooledBody> ReplySpool::Writer::finish()
{
    flush();
    // Its length was told before it was made: a body of any other length would break the
    // connection's stream of replies.
    if (m_written != m_size)
        throw Failure("A reply came out at another length than it was sized at.");
    const std::shared_ptr<const SpooledBody> body(
        new SpooledBody(std::exchange(m_descriptor, -1), m_size, m_room, m_account));
    return body;
}

ReplySpool::ReplySpool(QString folder, qint64 budgetBytes)
    : m_folder(std::move(folder)), m_room(std::make_shared<SpooledBody::Room>(budgetBytes))
{}

std::optional<ReplySpool::Writer> ReplySpool::open(qint64 size, const QString& account)
{
    if (!m_room->take(size, account))
        return std::nullopt;
    int descriptor = -1;
    try {
        descriptor = unnamedFile(m_folder);
    } catch (...) {
        // No Writer exists yet to give the claim back.
        m_room->give(size, account);
        throw;
    }
    return Writer(descriptor, size, m_room, account);
}

qint64 ReplySpool::spooledBytes() const
{
    std::lock_guard guard(m_room->lock);
    return m_room->held;
}

} // namespace rurevuru::server

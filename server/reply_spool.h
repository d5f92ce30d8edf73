#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rurevuru::server {

// A reply body written out to a file of its own (with no name: nothing is left behind if
// the server dies), read back a piece at a time as its client takes it. Its room on the
// disk is given back when the last holder lets go of it. Safe to read from any thread.
class SpooledBody
{
public:
    ~SpooledBody();
    SpooledBody(const SpooledBody&) = delete;
    SpooledBody& operator=(const SpooledBody&) = delete;

    qint64 size() const { return m_size; }
    // Up to `bytes` from `offset`; fewer only when the file cannot be read.
    QByteArray read(qint64 offset, qint64 bytes) const;

private:
    friend class ReplySpool;
    struct Room;
    SpooledBody(int descriptor, qint64 size, std::shared_ptr<Room> room, QString account);

    int m_descriptor;
    qint64 m_size;
    std::shared_ptr<Room> m_room;
    QString m_account;
};

// Where replies too large to be held in memory until their clients take them are written,
// so that an account of any size can be pulled while memory holds only the pieces on their
// way. The files together take at most the budget on the disk, and one account at most a
// quarter of it while others' replies are spooled; a reply that finds nothing spooled goes
// whatever its size, so that no account is ever too large to pull. Safe to use from any
// thread.
class ReplySpool
{
public:
    // The writing failed (the disk is full, the folder is gone).
    class Failure : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // The body being written, `size` bytes exactly.
    class Writer
    {
    public:
        Writer(Writer&&) noexcept;
        ~Writer();

        void append(std::string_view bytes); // throws Failure
        // The body, once all of its bytes were written; throws Failure when they were not.
        std::shared_ptr<const SpooledBody> finish();

    private:
        friend class ReplySpool;
        Writer(int descriptor, qint64 size, std::shared_ptr<SpooledBody::Room> room, QString account);
        void flush();

        int m_descriptor;
        qint64 m_size;
        qint64 m_written = 0;
        std::string m_buffer;
        std::shared_ptr<SpooledBody::Room> m_room;
        QString m_account;
    };

    ReplySpool(QString folder, qint64 budgetBytes);

    // A writer for a reply of `size` bytes of the account's; nothing when the spool has no
    // room for it now. Throws Failure when no file can be made.
    std::optional<Writer> open(qint64 size, const QString& account);

    // What the spooled replies take now.
    qint64 spooledBytes() const;

private:
    QString m_folder;
    std::shared_ptr<SpooledBody::Room> m_room;
};

} // namespace rurevuru::server

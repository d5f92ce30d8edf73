#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace rurevuru::server::test {

// The real server program, run by a test on a free loopback port over a data folder of
// its own; the folder outlives restarts of the process.
class ServerProcess
{
public:
    ServerProcess();
    ~ServerProcess();

    // False when the program is not built here (a build of the core alone).
    static bool available();

    bool start(); // waits until it answers
    void kill();  // SIGKILL, and waits for the end
    QString siteRoot() const;
    QByteArray log() const; // everything the program wrote, over all its starts

    // Runs "add-account EMAIL NAME" and returns the printed password ("" on failure).
    QString addAccount(const QString& email, const QString& name);

private:
    QStringList dataArguments() const;

    QTemporaryDir m_data;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace rurevuru::server::test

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
    // `programPath` empty: the server program of this build.
    explicit ServerProcess(QString programPath = {});
    ~ServerProcess();

    // False when the program is not built here (a build of the core alone).
    static bool available();

    // Options passed to every later start, after the listen address and the data folder.
    void setExtraArguments(const QStringList& arguments) { m_extraArguments = arguments; }
    bool start(); // waits until it answers
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString programPath() const { return m_program; }
    QString dataFolder() const { return m_data.path(); }
    void kill(); // SIGKILL, and waits for the end
    QString siteRoot() const;
    // Everything the program wrote, over all its starts, then its request log.
    QByteArray log() const;

    // Runs "add-account EMAIL NAME" and returns the printed password ("" on failure).
    QString addAccount(const QString& email, const QString& name);
    // Runs "reset-password LOGIN", which also ends every session of the account, and
    // returns the new password ("" on failure).
    QString resetPassword(const QString& login);

private:
    QStringList dataArguments() const;
    // Runs the program once as a tool over the same data; the password it printed.
    QString runTool(const QStringList& command);

    QString m_program;
    QStringList m_extraArguments;
    QTemporaryDir m_data;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace rurevuru::server::test

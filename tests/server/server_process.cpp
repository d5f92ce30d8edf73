/*
 * Runs the server program as a child process for a test, and through runTool as a short-lived
 * command over the same data folder. The constructor settles the program and the port, start()
 * launches the program and polls until it accepts a connection, and kill(), which the destructor
 * also calls, ends it. Port and folder stay the same for the object's life, so a test can kill and
 * start again and find the same address, data and logs.
 */
#include "server_process.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace rurevuru::server::test {

namespace {

QString program()
{
#ifdef RUREVURU_SERVER_PROGRAM
    return QStringLiteral(RUREVURU_SERVER_PROGRAM);
#else
    return QString();
#endif
}

// Port 0 lets the system pick an unused port. The probe closes on return, which frees that port
// for the server to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

ServerProcess::ServerProcess(QString programPath)
    : m_program(programPath.isEmpty() ? program() : std::move(programPath)), m_port(freePort())
{}

ServerProcess::~ServerProcess()
{
    kill();
}

bool ServerProcess::available()
{
    return !program().isEmpty() && QFileInfo::exists(program());
}

QStringList ServerProcess::dataArguments() const
{
    return {QStringLiteral("--data"), m_data.path()};
}

bool ServerProcess::start()
{
    // Both streams append to one file, so a restart adds to the earlier output instead of
    // replacing it.
    m_process.setStandardOutputFile(m_data.filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_process.setStandardErrorFile(m_data.filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_process.start(m_program,
                    QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port)} +
                        dataArguments() + m_extraArguments);
    if (!m_process.waitForStarted(5000))
        return false;
    // A started process may not listen yet, so this connects again and again, up to 100 ms a try
    // and 10 s in all. True means that a TCP connection was accepted, not that a request was
    // answered.
    return QTest::qWaitFor(
        [this] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(100);
        },
        10000);
}

void ServerProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString ServerProcess::siteRoot() const
{
    return QStringLiteral("http://127.0.0.1:%1/rurevuru").arg(m_port);
}

QByteArray ServerProcess::log() const
{
    QByteArray everything;
    // A file that cannot be opened, such as one not yet written, adds nothing.
    for (const char* name : {"server.log", "requests.log"}) {
        QFile file(m_data.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::ReadOnly))
            everything += file.readAll();
    }
    return everything;
}

QString ServerProcess::addAccount(const QString& email, const QString& name)
{
    return runTool(QStringList{QStringLiteral("add-account"), email, name});
}

QString ServerProcess::resetPassword(const QString& login)
{
    return runTool(QStringList{QStringLiteral("reset-password"), login});
}

QString ServerProcess::runTool(const QStringList& command)
{
    QProcess tool;
    tool.start(m_program, command + dataArguments() + m_extraArguments);
    // A program that cannot start, runs past 30 s or exits with another code than 0 gives a null
    // string.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return QString();
    const QString said = QString::fromLocal8Bit(tool.readAllStandardOutput());
    // The password runs up to the next white space; without a match captured(1) is empty, which
    // callers see as a failure.
    return QRegularExpression(QStringLiteral("shown only now: (\\S+)")).match(said).captured(1);
}

} // namespace rurevuru::server::test

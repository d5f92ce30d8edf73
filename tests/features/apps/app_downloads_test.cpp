/*
 * Checks how a download's size is written and how packages are probed with HEAD requests that tell
 * whether a file is there and how large it is. The probes run against a fake server with a
 * scripted reply for each path, while their time limits run on fake timers that move only when a
 * test advances them. A test scripts the replies, starts the probe, lets a limit elapse where no
 * answer will come, and then waits for the future.
 */
#include "data/remote/remote_request.h"
#include "features/apps/app_downloads.h"
#include "support/fake_server.h"
#include "support/fake_timer_source.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using test::ScriptedReply;

TEST(FormatBytes, WritesShortSizesRoundingHalfAwayFromZero)
{
    struct Case
    {
        qint64 bytes;
        const char* text;
    };
    // One decimal is written below 10 units and none from 10 on: 1280 / 1024 = 1.25 gives 1.3, and
    // 10752 / 1024 = 10.5 gives 11. The unit is chosen before rounding, so 10239 bytes (just under
    // 10 KB) read 10.0 KB and 1048575 bytes read 1024 KB, not 1.0 MB. GB is the largest unit here,
    // and sizes of zero or less give no text.
    const Case cases[] = {
        {-1, ""},
        {0, ""},
        {1, "1 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1280, "1.3 KB"},
        {1536, "1.5 KB"},
        {10239, "10.0 KB"},
        {10240, "10 KB"},
        {10752, "11 KB"},
        {1048575, "1024 KB"},
        {5000000, "4.8 MB"},
        {50LL * 1024 * 1024, "50 MB"},
        {1073741824, "1.0 GB"},
        {1024LL * 1024 * 1024 * 1024, "1024 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatBytes(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(ContentLength, OnlyPlainDigitsThatFitAreALength)
{
    EXPECT_EQ(RemoteRequest::parseContentLength(" 1536 "), 1536);
    EXPECT_EQ(RemoteRequest::parseContentLength("0"), 0);
    // Eighteen nines fit into 64 bits; the twenty digits in the list below exceed the signed
    // maximum of about 9.2e18. A sign is refused as well, even the plus that many number parsers
    // accept.
    EXPECT_EQ(RemoteRequest::parseContentLength("999999999999999999"), 999999999999999999LL);
    for (const QByteArray& bad : {QByteArray(), QByteArray("-5"), QByteArray("abc"), QByteArray("12 KB"),
                                  QByteArray("+7"), QByteArray("12345678901234567890")})
        EXPECT_FALSE(RemoteRequest::parseContentLength(bad).has_value()) << bad.toStdString();
}

class Probes : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no probe is sent to a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // qWaitFor keeps the event loop running, which the network replies need. Calling result() at
    // once would block the very thread they arrive on.
    template <typename T> static T wait(QFuture<T> future)
    {
        EXPECT_TRUE(QTest::qWaitFor([&future] { return future.isFinished(); }, 10000));
        return future.result();
    }

    // Waits until the server has the one probe in flight and the probe waits on its reply,
    // then lets its limit elapse.
    void stallOut()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                // Both conditions matter: the request has reached the server, and the receive
                // limit is the only one pending. Advancing while the connect limit still ran would
                // test the wrong phase.
                return !server.requests().isEmpty() &&
                       limits.pendingIntervals() == std::vector<std::int64_t>{kShort.receive.count()};
            },
            10000));
        limits.advance(kShort.receive);
    }

    // The connect and receive limits differ, so that the one running tells the phase.
    static constexpr RemoteTimeouts kShort{std::chrono::milliseconds(400), std::chrono::milliseconds(0),
                                           std::chrono::milliseconds(500)};
    // The probes' limits elapse only when a test moves these timers.
    test::FakeTimerSource limits;
    test::FakeServer server;
    const AppDownload windows = desktopDownloads()[0];
    const QString filePath = QStringLiteral("/downloads/Rurevuru-windows.exe");
};

TEST_F(Probes, AStatusFrom200To399IsFoundWithASizeOnlyForAReadableLengthOfAtLeastOne)
{
    ScriptedReply redirect = ScriptedReply::head(302, "154");
    // The Location header invites the client to follow it. If it did, the check on the last
    // request's path would see /elsewhere instead of filePath.
    redirect.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere/Rurevuru-windows.exe")));
    struct Case
    {
        const char* what;
        ScriptedReply reply;
        bool found;
        QString size;
    };
    // The cases at 199 and 399 sit at the edges of the range. A length that cannot be used costs
    // only the label, not the availability, whereas a 500 gets no label even though its length is
    // readable.
    const QList<Case> cases = {
        {"200 with length", ScriptedReply::head(200, "5000000"), true, "4.8 MB"},
        {"200 without length", ScriptedReply::head(200), true, ""},
        {"200 with length 0", ScriptedReply::head(200, "0"), true, ""},
        {"200 with a 20-digit length", ScriptedReply::head(200, "12345678901234567890"), true, ""},
        {"200 with a negative length", ScriptedReply::head(200, "-5"), true, ""},
        {"200 with a length that is no number", ScriptedReply::head(200, "big"), true, ""},
        {"204", ScriptedReply::head(204), true, ""},
        {"302, not followed", redirect, true, "154 B"},
        {"399", ScriptedReply::head(399, "2048"), true, "2.0 KB"},
        {"199", ScriptedReply::head(199), false, ""},
        {"404", ScriptedReply::head(404), false, ""},
        {"500", ScriptedReply::head(500, "10"), false, ""},
        {"no answer", ScriptedReply::hang(), false, ""},
        {"dropped", ScriptedReply::drop(), false, ""},
    };
    for (const Case& c : cases) {
        server.scriptPath(filePath, c.reply);
        // Requests left from the case before would satisfy stallOut at once, before this probe had
        // reached the server.
        server.clearRequests();
        QFuture<AppDownload> probe = probeOne(server.siteRoot(), windows, kShort, &limits);
        // Only the hanging reply needs a limit to run out; a dropped connection ends the probe by
        // itself.
        if (c.reply.mode == ScriptedReply::Mode::hang)
            stallOut();
        const AppDownload result = wait(probe);
        EXPECT_EQ(result.available, c.found) << c.what;
        EXPECT_EQ(result.sizeLabel, c.size) << c.what;
        EXPECT_EQ(result.url, c.found ? server.siteRoot() + filePath : QString()) << c.what;
        EXPECT_EQ(result.title, windows.title) << c.what;
        // The client tries a dropped HEAD once more on its own.
        ASSERT_GE(server.requests().size(), 1) << c.what;
        EXPECT_EQ(server.lastRequest().method, "HEAD") << c.what;
        EXPECT_EQ(server.lastRequest().path, filePath) << c.what;
    }
}

TEST_F(Probes, AnAddressThatIsNotAWebAddressOrAPortThatNeverAnswersLeavesThePackageUnchanged)
{
    // No timer is advanced for these addresses, so the probe has to give up by itself and not by a
    // limit.
    for (const QString& root : {QStringLiteral("not an address"), QStringLiteral("file:///tmp"), QString()})
        EXPECT_EQ(wait(probeOne(root, windows, kShort, &limits)), windows) << root.toStdString();

    test::UnansweredPort port;
    if (!port.start())
        GTEST_SKIP() << "This platform completes every handshake";
    QFuture<AppDownload> probe = probeOne(port.siteRoot(), windows, kShort, &limits);
    // No event loop runs between the call and this check, so the connect limit must already be set
    // when probeOne returns.
    ASSERT_EQ(limits.pendingIntervals(), std::vector<std::int64_t>{kShort.connect.count()});
    limits.advance(kShort.connect);
    EXPECT_EQ(wait(probe), windows);
}

TEST_F(Probes, AGroupIsProbedOneAfterAnotherInItsOrder)
{
    const QList<AppDownload> desktop = desktopDownloads();
    // The first file hangs, so a second request seen before its limit elapses would mean that the
    // group does not wait its turn.
    server.scriptPath(QStringLiteral("/downloads/Rurevuru-windows.exe"), ScriptedReply::hang());
    server.scriptPath(QStringLiteral("/downloads/Rurevuru-macos.dmg"), ScriptedReply::head(404));
    server.scriptPath(QStringLiteral("/downloads/Rurevuru-linux.AppImage"), ScriptedReply::head(200, "1024"));
    QFuture<QList<AppDownload>> group = probeGroup(server.siteRoot(), desktop, kShort, &limits);
    // While the first file keeps its answer, the next one is not asked for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests().isEmpty(); }, 10000));
    // Ten turns of the event loop give an early second request the chance to reach the server
    // before the count is taken.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(server.requests().size(), 1);
    // The limit ends only the first file's probe: it counts as not available, and the group goes
    // on to the next.
    stallOut();
    const QList<AppDownload> result = wait(group);
    ASSERT_EQ(result.size(), 3);
    EXPECT_FALSE(result[0].available);
    EXPECT_FALSE(result[1].available);
    EXPECT_TRUE(result[2].available);
    EXPECT_EQ(result[2].sizeLabel, QStringLiteral("1.0 KB"));
    const QList<test::RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].path, QStringLiteral("/downloads/Rurevuru-windows.exe"));
    EXPECT_EQ(sent[1].path, QStringLiteral("/downloads/Rurevuru-macos.dmg"));
    EXPECT_EQ(sent[2].path, QStringLiteral("/downloads/Rurevuru-linux.AppImage"));
    // One connection for each of the three files.
    EXPECT_EQ(server.connectionCount(), 3);
}

} // namespace
} // namespace rurevuru

/*
 * Exercises a spool that keeps reply bodies on disk under a byte budget. A writer is opened for a
 * declared size and an account, fed in pieces, and turned by finish into a shared body that is
 * read by offset. The room a body takes counts against the budget until its last reference, or an
 * unfinished writer, is gone.
 */
#include "server/reply_spool.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace rurevuru::server {
namespace {

class ReplySpoolTest : public ::testing::Test
{
protected:
    // Declares the text's own length, so finish finds the size it was promised. Null means open
    // refused the room.
    std::shared_ptr<const SpooledBody> spooled(ReplySpool& spool, const std::string& text,
                                               const QString& account = QStringLiteral("a"))
    {
        std::optional<ReplySpool::Writer> writer = spool.open(qint64(text.size()), account);
        if (!writer)
            return nullptr;
        writer->append(text);
        return writer->finish();
    }

    QTemporaryDir folder;
};

// The body reads back as written, piece by piece and past a write block, and leaves no file
// in the folder.
TEST_F(ReplySpoolTest, ReadsBackWhatWasWrittenAndLeavesNoFile)
{
    ReplySpool spool(folder.path(), 64 * 1024 * 1024);
    std::string text;
    // Counting numbers rather than one repeated letter, so a block lost or written out of place
    // shows in the comparison.
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += std::to_string(i) + ",";
    std::optional<ReplySpool::Writer> writer = spool.open(qint64(text.size()), QStringLiteral("a"));
    ASSERT_TRUE(writer);
    writer->append(std::string_view(text).substr(0, 10));
    writer->append(std::string_view(text).substr(10, 2 * 1024 * 1024)); // larger than a block
    writer->append(std::string_view(text).substr(10 + 2 * 1024 * 1024));
    const std::shared_ptr<const SpooledBody> body = writer->finish();
    // Looked at while the body is still held: it stays readable below without a name in the
    // folder.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_EQ(body->size(), qint64(text.size()));
    QByteArray read;
    for (qint64 at = 0; at < body->size(); at += 100000)
        read += body->read(at, 100000);
    EXPECT_EQ(read.toStdString(), text);
    // Asks for 100 bytes where three are left and gets just those three.
    EXPECT_EQ(body->read(body->size() - 3, 100), QByteArray::fromStdString(text.substr(text.size() - 3)));
}

TEST_F(ReplySpoolTest, ABodyOfAnotherLengthThanItsSizeFails)
{
    ReplySpool spool(folder.path(), 1024);
    std::optional<ReplySpool::Writer> writer = spool.open(10, QStringLiteral("a"));
    ASSERT_TRUE(writer);
    writer->append("123456789");
    EXPECT_THROW(writer->finish(), ReplySpool::Failure);
    // The failed finish leaves the writer in place, so it is destroyed before the count is read.
    writer.reset();
    EXPECT_EQ(spool.spooledBytes(), 0); // its room given back
}

// The budget bounds the files together and an account holds a quarter of it while others'
// replies are spooled; a reply that finds the spool empty goes whatever its size.
TEST_F(ReplySpoolTest, TheBudgetAndAnAccountsShareHoldExceptForAReplyAlone)
{
    ReplySpool spool(folder.path(), 400);
    const std::string huge(1000, 'h');
    std::shared_ptr<const SpooledBody> alone = spooled(spool, huge);
    ASSERT_TRUE(alone) << "a reply alone is never too large";
    EXPECT_FALSE(spool.open(1, QStringLiteral("b"))) << "past the budget while it is spooled";
    alone.reset();
    EXPECT_EQ(spool.spooledBytes(), 0);

    std::vector<std::shared_ptr<const SpooledBody>> held;
    held.push_back(spooled(spool, std::string(100, 'a'), QStringLiteral("a")));
    EXPECT_FALSE(spool.open(1, QStringLiteral("a"))) << "past a's quarter";
    held.push_back(spooled(spool, std::string(100, 'b'), QStringLiteral("b")));
    held.push_back(spooled(spool, std::string(100, 'c'), QStringLiteral("c")));
    held.push_back(spooled(spool, std::string(100, 'd'), QStringLiteral("d")));
    for (const auto& body : held)
        EXPECT_TRUE(body);
    // This account holds nothing, so its own share of 100 would let it in; the total, 400 + 1,
    // does not.
    EXPECT_FALSE(spool.open(1, QStringLiteral("e"))) << "past the budget";
    EXPECT_EQ(spool.spooledBytes(), 400);
    // Leaves 300 spooled and none of a's, so 100 more meets both bounds exactly.
    held.erase(held.begin());
    EXPECT_TRUE(spool.open(100, QStringLiteral("a")));
}

} // namespace
} // namespace rurevuru::server

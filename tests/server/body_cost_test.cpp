#include "server/body_cost.h"

#include <gtest/gtest.h>
#include <string>

using rurevuru::server::BodyCost;

namespace {

qint64 costOf(const std::string& text, std::size_t piece = std::string::npos)
{
    BodyCost cost;
    for (std::size_t at = 0; at < text.size(); at += piece)
        cost.feed(std::string_view(text).substr(at, piece));
    return cost.cost();
}

std::string repeated(const std::string& one, std::size_t bytes)
{
    std::string text = "[" + one;
    while (text.size() + one.size() + 2 < bytes)
        text += "," + one;
    return text + "]";
}

} // namespace

// What a body is counted at, by the shape of its text: a picture sent as one long text
// costs about its size, the densest text the input limits let through the most any body
// may, and text in pieces the same as whole, whatever a piece ends on.
TEST(BodyCost, CountsATextByItsShape)
{
    const std::string picture = R"({"attachment":{"data":")" + std::string(1 << 20, 'A') + R"("}})";
    EXPECT_LT(costOf(picture), qint64(picture.size()) * 3);

    const std::string densest = repeated(R"({"a":"12345","b":"12345","c":1})", 1 << 20);
    EXPECT_EQ(costOf(densest), qint64(densest.size()) * BodyCost::kMaxBytesPerByte);

    // Brackets, commas and colons inside texts, escaped quotes among them, are not counted.
    const std::string quoted = repeated(R"("a \"[{,:}]\" b")", 4096);
    const std::string plain = repeated(R"("a xxxxxxxxxx b")", 4096);
    ASSERT_EQ(quoted.size(), plain.size());
    EXPECT_EQ(costOf(quoted), costOf(plain));

    // An escaped backslash ends nothing; the quote after it ends the text, and what follows
    // counts again, wherever the pieces and the eight-byte words of a long text fall.
    const std::string backslashes = repeated(R"({"k":"long text \\","m":["\\\"",1]})", 4096);
    const std::string same = repeated(R"({"k":"long text xx","m":["xxxx",1]})", 4096);
    ASSERT_EQ(backslashes.size(), same.size());
    EXPECT_EQ(costOf(backslashes), costOf(same));

    for (const std::string* text : {&picture, &densest, &quoted, &backslashes})
        for (const std::size_t piece : {1, 3, 7, 8, 9, 4096})
            EXPECT_EQ(costOf(*text, piece), costOf(*text)) << piece;
}

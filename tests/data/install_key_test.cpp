/*
 * Checks the key kept in a data folder and the signatures made with such a key. The first test
 * asks for the key of several folders and looks at the file that results; the second signs one
 * message, then varies key, message and signature one by one to see that verify refuses.
 */
#include "data/install_key.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rurevuru::test {
namespace {

// The key is made once per data folder, kept owner-only, and read back the same; another
// install's folder has a key of its own.
TEST(InstallKey, MadeOnceOwnerOnlyAndOwnPerInstall)
{
    QTemporaryDir root;
    // This subfolder does not exist yet, so asking for the key has to create it too.
    const QString folder = root.filePath(QStringLiteral("rurevuru"));
    const QByteArray first = install_key::inFolder(folder);
    ASSERT_EQ(first.size(), 32);
    // The second call must read the stored file, as a newly made key would differ.
    EXPECT_EQ(install_key::inFolder(folder), first);
    const QFileInfo file(folder + QStringLiteral("/install-key"));
    ASSERT_TRUE(file.exists());
    // The mask keeps the group and other bits and leaves the owner's own out of the comparison.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_NE(install_key::inFolder(root.filePath(QStringLiteral("elsewhere"))), first);
    // Without a folder there is no key, and the caller gets empty bytes.
    EXPECT_TRUE(install_key::inFolder(QString()).isEmpty());
}

TEST(InstallKey, ASignatureHoldsOnlyForItsMessageAndKey)
{
    const QByteArray key(32, 'a');
    const QByteArray message("the changes");
    const QByteArray signature = install_key::sign(key, message);
    EXPECT_EQ(signature.size(), 64) << "hex of SHA-256";
    struct Case
    {
        const char* name;
        QByteArray key;
        QByteArray message;
        QByteArray signature;
        bool holds;
    };
    // In the "no key" row the signature is made with the same empty key, so a bare comparison
    // would match; verify has to refuse the key itself. The upper-case row shows that the hex is
    // compared as text.
    const Case cases[] = {
        {"as signed", key, message, signature, true},
        {"message changed", key, "the changes!", signature, false},
        {"another key", QByteArray(32, 'b'), message, signature, false},
        {"no key", QByteArray(), message, install_key::sign(QByteArray(), message), false},
        {"signature cut", key, message, signature.left(63), false},
        {"signature empty", key, message, QByteArray(), false},
        {"upper-case hex", key, message, signature.toUpper(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(install_key::verify(c.key, c.message, c.signature), c.holds) << c.name;
}

} // namespace
} // namespace rurevuru::test

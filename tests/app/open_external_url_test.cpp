/*
 * Checks which addresses openExternalUrl hands on, using a fake opener that records the URLs it
 * gets. The fake goes in by overriding urlOpenerProvider in a new StateContainer, and after each
 * call the recorded list shows whether the address was passed on and in what form. Without that
 * override, the call must simply not throw.
 */
#include "state/state_container.h"
#include "state/url_opener_provider.h"
#include "support/fake_url_opener.h"
#include "ui/open_external_url.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Only absolute http and https addresses reach the browser; anything else, an address
// from a server reply included, opens nothing and says nothing.
TEST(OpenExternalUrl, HandsOnlyWebAddressesToTheBrowser)
{
    test::FakeUrlOpener opener;
    StateContainer container;
    container.override(urlOpenerProvider, [&opener](StateContainer&) {
        // The provider's value takes its opener as a unique_ptr, but the fake is a local that the
        // test reads afterwards. This forwarder is the owned part; the fake is declared before the
        // container and so outlives it.
        struct Borrowed final : UrlOpener
        {
            explicit Borrowed(UrlOpener& target) : target(target) {}
            bool open(const QUrl& url) override { return target.open(url); }
            UrlOpener& target;
        };
        return std::make_unique<ObjectValue<UrlOpener>>(std::make_unique<Borrowed>(opener));
    });
    struct Case
    {
        QString address;
        bool opened;
    };
    const QList<Case> cases = {
        {"https://rurevuru.example/downloads/Rurevuru-linux.AppImage", true},
        {"http://127.0.0.1:8080/reset?token=a+b", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"", false},
        {"   ", false},
        {"file:///usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"rurevuru://open", false},
        {"ftp://example.com/file", false},
        {"downloads/Rurevuru-windows.exe", false},
        {"//example.com/path", false},
        {"https://", false},
        {"http://exa mple.com", false},
    };
    for (const Case& c : cases) {
        // Emptied per case, so the size below is 0 or 1 for this address alone.
        opener.opened.clear();
        openExternalUrl(container, c.address);
        EXPECT_EQ(opener.opened.size(), c.opened ? 1 : 0) << c.address.toStdString();
        if (c.opened && !opener.opened.isEmpty()) {
            EXPECT_EQ(opener.opened[0], QUrl(c.address)) << c.address.toStdString();
        }
    }

    // A refusal of the system changes nothing for the caller.
    opener.result = false;
    opener.opened.clear();
    openExternalUrl(container, QStringLiteral("https://example.com"));
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST(OpenExternalUrl, WithoutAnOpenerNothingHappens)
{
    StateContainer container;
    EXPECT_NO_THROW(openExternalUrl(container, QStringLiteral("https://example.com")));
}

} // namespace
} // namespace rurevuru

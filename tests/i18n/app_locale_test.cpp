/*
 * Pins down the list of interface languages, the rule that turns a preference and the system
 * locale into one language code, and the sign-in texts of each language. The locale tests move
 * from the list itself to the accepted preference strings and then to the resolved code. The text
 * tests walk a table of member pointers to prove that no listed text is empty in any language,
 * then check the fallback to English and a sample of exact strings.
 */
#include "i18n/app_locale.h"
#include "i18n/auth_l10n.h"
#include "i18n/auth_l10n_table.h"
#include "support/fake_system_locale.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(AppLocale, SixLanguagesInOrder)
{
    const auto& locales = appLocales();
    // The checks below read locales[1] to locales[5], so a wrong count has to end the test before
    // an index runs past the end.
    ASSERT_EQ(locales.size(), 6u);
    QStringList codes;
    for (const auto& locale : locales)
        codes << locale.code;
    EXPECT_EQ(codes, (QStringList{"en", "es", "fr", "zh", "hi", "th"}));
    EXPECT_EQ(locales[1].nativeName, QString::fromUtf8("Espa\u00f1ol"));
    EXPECT_EQ(locales[2].nativeName, QString::fromUtf8("Fran\u00e7ais"));
    EXPECT_EQ(locales[3].nativeName, QString::fromUtf8("\u4e2d\u6587"));
    EXPECT_EQ(locales[3].englishName, "Mandarin Chinese");
    EXPECT_EQ(locales[4].nativeName, QString::fromUtf8("\u0939\u093f\u0928\u094d\u0926\u0940"));
    EXPECT_EQ(locales[5].nativeName, QString::fromUtf8("\u0e44\u0e17\u0e22"));
}

TEST(AppLocale, ValidPreferences)
{
    for (const char* text : {"auto", "en", "es", "fr", "zh", "hi", "th"})
        EXPECT_TRUE(isValidLocalePreference(text)) << text;
    // The comparison is exact: a region tag, other letter case or a leading space makes a
    // preference invalid, and so does a real language code that is not in the list, such as "de".
    for (const char* text : {"", "en-US", "Auto", "EN", "de", " en"})
        EXPECT_FALSE(isValidLocalePreference(text)) << text;
}

TEST(AppLocale, ResolveFollowsTheSystemOnlyForAuto)
{
    struct Case
    {
        const char* preference;
        const char* system;
        const char* expected;
    };
    // Under "auto" only the language part of the system name counts, with '-' or '_' after it and
    // in either letter case: "ZH_TW" gives "zh". An unlisted language, "C" or an empty name gives
    // "en". Other preferences ignore the system: "hi" wins over "fr-FR", and the unlisted "de"
    // gives "en" even on a "de-DE" system. "Auto" is not "auto", so it also ends at "en".
    const Case cases[] = {
        {"auto", "fr-CA", "fr"},      {"auto", "fr_CA", "fr"}, {"auto", "pt-BR", "en"},
        {"auto", "zh-Hant-TW", "zh"}, {"auto", "ZH_TW", "zh"}, {"auto", "th", "th"},
        {"auto", "C", "en"},          {"auto", "", "en"},      {"hi", "fr-FR", "hi"},
        {"EN", "fr-FR", "en"},        {"de", "de-DE", "en"},   {"Auto", "es-ES", "en"},
    };
    for (const Case& c : cases) {
        test::FakeSystemLocale system(c.system);
        EXPECT_EQ(resolveAppLocale(c.preference, system), c.expected) << c.preference << " " << c.system;
    }
}

TEST(AuthL10n, EveryTextExistsInEveryLanguage)
{
    const auto& table = authL10nTable();
    ASSERT_EQ(table.size(), 42u);
    // Each pair of rows is compared once. Two rows naming the same member would keep the count at
    // 42 while some other text went unchecked, and member pointers offer equality but no ordering
    // to sort by.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            EXPECT_NE(table[i].field, table[j].field) << "rows " << i << " and " << j;

    const auto& sets = authL10nByLanguage();
    // The keys are expected in alphabetical order, so "zh" comes last here although appLocales()
    // puts it fourth.
    ASSERT_EQ(sets.keys(), (QStringList{"en", "es", "fr", "hi", "th", "zh"}));
    for (auto it = sets.begin(); it != sets.end(); ++it)
        for (const auto& row : table)
            EXPECT_FALSE(((*it).*row.field).isEmpty()) << it.key().toStdString();
}

TEST(AuthL10n, UnknownCodesGetEnglish)
{
    EXPECT_EQ(AuthL10n::of("de").welcomeTitle, "Welcome back");
    // Lookup by code is case sensitive: "FR" counts as unknown and gets English, so callers have
    // to pass the code as appLocales() spells it.
    EXPECT_EQ(AuthL10n::of("FR").welcomeTitle, "Welcome back");
    EXPECT_EQ(AuthL10n::of("fr").welcomeTitle, "Bon retour");
}

// Texts written with escapes so that typographic apostrophes and full-width marks
// are checked code point by code point.
TEST(AuthL10n, TextsAreExact)
{
    const AuthL10n& en = AuthL10n::of("en");
    EXPECT_EQ(en.noAccountPrompt, "Don't have an account?");
    EXPECT_EQ(en.loginSubtitle, "Log in to your Rurevuru account");
    EXPECT_EQ(en.localResetHint, "Local/dev mode can show the reset link on screen");
    EXPECT_EQ(en.backToLoginFooter, "Back to log in");
    EXPECT_EQ(en.credentialsRequiredError, "Enter your email/username and password.");

    const AuthL10n& es = AuthL10n::of("es");
    EXPECT_EQ(es.forgotLink, QString::fromUtf8("\u00bfOlvidaste tu contrase\u00f1a?"));
    EXPECT_EQ(es.joinWaitlistLink, QString::fromUtf8("\u00danete a la lista de espera"));
    EXPECT_EQ(es.emailProvidersHint, "iCloud, Gmail, Yahoo u Outlook.");
    EXPECT_EQ(es.invalidEmailError, QString::fromUtf8("Introduce un correo v\u00e1lido."));

    const AuthL10n& fr = AuthL10n::of("fr");
    // French uses U+2019 where the English prompt above has the plain ASCII apostrophe, so one
    // quote style cannot be applied to all languages at once.
    EXPECT_EQ(fr.emailHint, QString::fromUtf8("L\u2019e-mail ou le nom d\u2019utilisateur convient."));
    EXPECT_EQ(fr.forgotLink, "Mot de passe oubli\u00e9 ?");
    EXPECT_EQ(fr.joinWaitlistButton, QString::fromUtf8("Rejoindre la liste d\u2019attente"));
    EXPECT_EQ(fr.privacyLink, QString::fromUtf8("Politique de confidentialit\u00e9"));

    const AuthL10n& zh = AuthL10n::of("zh");
    EXPECT_EQ(zh.forgotLink, QString::fromUtf8("\u5fd8\u8bb0\u5bc6\u7801\uff1f"));
    EXPECT_EQ(zh.optionalSuffix, QString::fromUtf8("\uff08\u53ef\u9009\uff09"));
    EXPECT_EQ(zh.emailProvidersHint, QString::fromUtf8("iCloud\u3001Gmail\u3001Yahoo \u6216 Outlook\u3002"));
    EXPECT_EQ(zh.loginSubtitle, QString::fromUtf8("\u767b\u5f55\u4f60\u7684 Rurevuru \u8d26\u6237"));

    const AuthL10n& hi = AuthL10n::of("hi");
    EXPECT_EQ(hi.loginButton, QString::fromUtf8("\u0932\u0949\u0917 \u0907\u0928"));
    EXPECT_EQ(hi.optionalSuffix, QString::fromUtf8("(\u0935\u0948\u0915\u0932\u094d\u092a\u093f\u0915)"));
    EXPECT_EQ(hi.emailProvidersHint, QString::fromUtf8("iCloud, Gmail, Yahoo \u092f\u093e Outlook\u0964"));

    const AuthL10n& th = AuthL10n::of("th");
    EXPECT_EQ(th.passwordLabel, QString::fromUtf8("\u0e23\u0e2b\u0e31\u0e2a\u0e1c\u0e48\u0e32\u0e19"));
    EXPECT_EQ(th.forgotLink,
              QString::fromUtf8("\u0e25\u0e37\u0e21\u0e23\u0e2b\u0e31\u0e2a\u0e1c\u0e48\u0e32\u0e19?"));
    EXPECT_EQ(th.emailProvidersHint,
              QString::fromUtf8("iCloud, Gmail, Yahoo \u0e2b\u0e23\u0e37\u0e2d Outlook"));
}

} // namespace
} // namespace rurevuru

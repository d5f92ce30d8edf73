/*
 * Builds the server's API address from a site root and converts between the server choice and its
 * stored name. The roots are fixed at build time unless the caller passes others. Form text is
 * encoded here too, byte by byte over its UTF-8 form.
 */
#include "data/remote/api_config.h"

// The build configuration gives both site roots (see src/CMakeLists.txt).
#if !defined(RUREVURU_SITE_ROOT_LOCAL) || !defined(RUREVURU_SITE_ROOT_PRODUCTION)
#error "RUREVURU_SITE_ROOT_LOCAL and RUREVURU_SITE_ROOT_PRODUCTION must be defined"
#endif

namespace rurevuru {

SiteRoots SiteRoots::builtIn()
{
    return {QStringLiteral(RUREVURU_SITE_ROOT_LOCAL), QStringLiteral(RUREVURU_SITE_ROOT_PRODUCTION)};
}

QString SiteRoots::of(ApiEnv env) const
{
    // Local is the fallback here, as in parse() and nameOf().
    return env == ApiEnv::production ? production : local;
}

QString ApiConfig::apiRoot(ApiEnv env, const SiteRoots& roots)
{
    return apiRootOf(roots.of(env));
}

QString ApiConfig::apiRootOf(const QString& siteRoot)
{
    QString root = siteRoot;
    // A loop, since a root may end in several slashes and the suffix brings its own.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QStringLiteral("/api/desktop/");
}

ApiEnv ApiConfig::parse(const QString& text)
{
    return text == QLatin1String("production") ? ApiEnv::production : ApiEnv::local;
}

QString ApiConfig::nameOf(ApiEnv env)
{
    return env == ApiEnv::production ? QStringLiteral("production") : QStringLiteral("local");
}

QByteArray ApiConfig::formEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Room for the worst case, where each byte becomes three characters.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.append(c);
        } else if (byte == ' ') {
            out.append('+');
        } else {
            out.append('%');
            // The high four bits come first: "é" is the bytes C3 A9 and gives "%C3%A9".
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0x0F]);
        }
    }
    return out;
}

} // namespace rurevuru

#pragma once

#include <QByteArray>
#include <QString>

namespace rurevuru {

// Which server the program talks to: a development server on this machine, or the
// service's public site. The order is part of the stored setting's meaning.
enum class ApiEnv {
    local,
    production,
};

// The site root of each server choice. The built-in values come from the build
// configuration; tests pass their own roots (a fake server on a free port).
struct SiteRoots
{
    QString local;
    QString production;

    static SiteRoots builtIn();
    QString of(ApiEnv env) const;
};

struct ApiConfig
{
    // The site root with every trailing "/" removed, followed by "/api/desktop/".
    static QString apiRoot(ApiEnv env, const SiteRoots& roots = SiteRoots::builtIn());
    static QString apiRootOf(const QString& siteRoot);

    // "production" gives production; any other text gives local.
    static ApiEnv parse(const QString& text);
    // The name stored in the settings: "local" or "production".
    static QString nameOf(ApiEnv env);

    // A form query component: letters, digits and "-._~" stay, a space becomes "+",
    // every other UTF-8 byte is percent-encoded.
    static QByteArray formEncode(const QString& text);
};

} // namespace rurevuru

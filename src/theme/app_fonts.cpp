#include "theme/app_fonts.h"

#include <QFontDatabase>
#include <QStringList>

// The resources live in a static library, so they must be registered by hand; this has to
// happen outside any namespace.
static void initFontResources()
{
    Q_INIT_RESOURCE(app_fonts);
}

namespace rurevuru {

bool loadAppFonts()
{
    static const bool loaded = [] {
        initFontResources();
        const QStringList files{
            QStringLiteral(":/fonts/inter-latin-400-normal.ttf"),
            QStringLiteral(":/fonts/inter-latin-500-normal.ttf"),
            QStringLiteral(":/fonts/inter-latin-600-normal.ttf"),
            QStringLiteral(":/fonts/inter-latin-700-normal.ttf"),
            QStringLiteral(":/fonts/playfair-display-latin-700-normal.ttf"),
            QStringLiteral(":/fonts/lucide.ttf"),
        };
        bool ok = true;
        for (const QString& file : files)
            ok = QFontDatabase::addApplicationFont(file) >= 0 && ok;
        return ok;
    }();
    return loaded;
}

} // namespace rurevuru

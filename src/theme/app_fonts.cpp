#include "theme/app_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

// The resources live in a static library, so they must be registered by hand; this has to
// happen outside any namespace.
static void initFontResources()
{
    Q_INIT_RESOURCE(app_fonts);
}

namespace rurevuru {

namespace {

// Where the distributions put the colour emoji face, for a font database that has not
// indexed it.
const char* const kEmojiFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/google-noto-color-emoji/NotoColorEmoji.ttf",
};

bool loadEmojiFont()
{
    if (QFontDatabase::hasFamily(kEmojiFamily))
        return true;
    for (const char* file : kEmojiFiles) {
        if (QFile::exists(QString::fromLatin1(file)) &&
            QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0)
            return true;
    }
    return false;
}

} // namespace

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
            QStringLiteral(":/fonts/noto-sans-devanagari.ttf"),
            QStringLiteral(":/fonts/noto-sans-devanagari-bold.ttf"),
            QStringLiteral(":/fonts/noto-sans-thai.ttf"),
            QStringLiteral(":/fonts/noto-sans-thai-bold.ttf"),
            QStringLiteral(":/fonts/noto-sans-cjk-sc-ui-regular.otf"),
            QStringLiteral(":/fonts/noto-sans-cjk-sc-ui-bold.otf"),
        };
        bool ok = true;
        for (const QString& file : files)
            ok = QFontDatabase::addApplicationFont(file) >= 0 && ok;
        // Inter and Playfair Display cover Latin only. Hindi, Thai and Chinese, which the
        // language menu offers, take their glyphs from these before any system font, so
        // they read the same on a machine that has no font for those scripts. The Chinese
        // face holds only the characters of the program's own Chinese texts; other Chinese
        // text falls back to the system's fonts.
        QStringList otherScripts{QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Thai"),
                                 QStringLiteral("Noto Sans CJK SC")};
        // Names often carry emoji. The colour emoji face is a system font (too large to
        // vendor, installed by scripts/setup); without it an emoji shows as an empty box.
        if (loadEmojiFont())
            otherScripts.append(kEmojiFamily);
        for (const QString& family : {QStringLiteral("Inter"), QStringLiteral("Playfair Display")})
            QFont::insertSubstitutions(family, otherScripts);
        return ok;
    }();
    return loaded;
}

} // namespace rurevuru

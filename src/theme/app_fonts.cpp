#include "theme/app_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QStringList>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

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

struct Registered
{
    bool ok = false;
    bool emoji = false;
};

// The font database's own calls are safe from any thread; this runs on a worker at start.
Registered registerFiles()
{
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
    Registered registered;
    registered.ok = true;
    for (const QString& file : files)
        registered.ok = QFontDatabase::addApplicationFont(file) >= 0 && registered.ok;
    registered.emoji = loadEmojiFont();
    return registered;
}

// Set by the interface thread alone: when the worker starts, or when the files are registered
// without one.
QFuture<Registered>& loading()
{
    static QFuture<Registered> future;
    return future;
}

} // namespace

void ensureAppFontResources()
{
    static const bool registered = [] {
        initFontResources();
        return true;
    }();
    (void)registered;
}

void startLoadingAppFonts()
{
    if (loading().isValid())
        return;
    ensureAppFontResources();
    loading() = QtConcurrent::run(registerFiles);
}

void waitForAppFontsLoad()
{
    if (loading().isValid())
        loading().waitForFinished();
}

void whenAppFontsRegistered(QObject* context, std::function<void()> done)
{
    startLoadingAppFonts();
    if (loading().isFinished()) {
        QTimer::singleShot(0, context, std::move(done));
        return;
    }
    auto* watcher = new QFutureWatcher<Registered>(context);
    QObject::connect(watcher, &QFutureWatcher<Registered>::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done();
                     });
    watcher->setFuture(loading());
}

bool loadAppFonts()
{
    static const bool loaded = [] {
        ensureAppFontResources();
        // Without a load already on its way, the files are registered here: a worker would
        // only be waited for.
        if (!loading().isValid())
            loading() = QtFuture::makeReadyFuture(registerFiles());
        const Registered registered = loading().result();
        // Inter and Playfair Display cover Latin only. Hindi, Thai and Chinese, which the
        // language menu offers, take their glyphs from these before any system font, so
        // they read the same on a machine that has no font for those scripts. The Chinese
        // face holds only the characters of the program's own Chinese texts; other Chinese
        // text falls back to the system's fonts.
        QStringList otherScripts{QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Thai"),
                                 QStringLiteral("Noto Sans CJK SC")};
        // Names often carry emoji. The colour emoji face is a system font (too large to
        // vendor, installed by scripts/setup); without it an emoji shows as an empty box.
        if (registered.emoji)
            otherScripts.append(kEmojiFamily);
        // The substitution table is not guarded for threads: the interface thread sets it.
        for (const QString& family : {QStringLiteral("Inter"), QStringLiteral("Playfair Display")})
            QFont::insertSubstitutions(family, otherScripts);
        return registered.ok;
    }();
    return loaded;
}

} // namespace rurevuru

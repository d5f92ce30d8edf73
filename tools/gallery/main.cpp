/*
 * Runs the gallery in one of two ways. With a folder as first argument, writePictures() saves each
 * sample in each look as a PNG, plus one sheet per look, and the exit code tells whether all files
 * were written. Without an argument, showWindow() lists the samples in a scrolling window with a
 * box to switch looks. Both ways get their samples from galleryPages() and wrap them with frame().
 */
#include "gallery_pages.h"

#include "theme/app_fonts.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>

using namespace rurevuru;

namespace {

struct Look
{
    QString name;
    Brightness brightness;
    std::optional<QColor> accent;
};

const QColor kSampleAccent(0x63, 0x66, 0xF1);

// The order matters: showWindow() uses the index in its box as an index into this list. Light
// comes first to match the theme that main() sets at the start.
std::vector<Look> looks()
{
    return {{QStringLiteral("light"), Brightness::Light, std::nullopt},
            {QStringLiteral("dark"), Brightness::Dark, std::nullopt},
            {QStringLiteral("light-accent"), Brightness::Light, kSampleAccent},
            {QStringLiteral("dark-accent"), Brightness::Dark, kSampleAccent}};
}

// One sample on the page background with 24 of room around it.
QWidget* frame(const gallery::GalleryPage& page)
{
    auto* host = new QWidget;
    host->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 24, 24, 24);
    // The fixed width is set after make, so it overrides one set by the sample itself. A width of
    // 360 needs a host of 360 + 2 * 24 = 408.
    QWidget* sample = page.make();
    if (page.width > 0)
        sample->setFixedWidth(page.width);
    layout->addWidget(sample, 0, Qt::AlignLeft | Qt::AlignTop);
    return host;
}

QPixmap overview(const std::vector<QPixmap>& pictures)
{
    const int columnWidth = 560;
    int columnHeight = 0;
    std::vector<std::vector<const QPixmap*>> columns(1);
    for (const QPixmap& picture : pictures) {
        const int height = int(picture.height() / picture.devicePixelRatio());
        // Starts a new column when the next picture would pass 1400. Heights of 700 and 600 share
        // a column (1300), and a following 200 opens the next. The check for an empty column lets
        // a picture taller than 1400 stand alone without leaving a blank column before it.
        if (columnHeight + height > 1400 && !columns.back().empty()) {
            columns.emplace_back();
            columnHeight = 0;
        }
        columns.back().push_back(&picture);
        columnHeight += height;
    }
    int sheetHeight = 0;
    for (const auto& column : columns) {
        int height = 0;
        for (const QPixmap* picture : column)
            height += int(picture->height() / picture->devicePixelRatio());
        sheetHeight = qMax(sheetHeight, height);
    }
    QPixmap sheet(int(columns.size()) * columnWidth, sheetHeight);
    // A new pixmap has undefined content, so it must be filled before painting.
    sheet.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&sheet);
    for (size_t c = 0; c < columns.size(); ++c) {
        int y = 0;
        for (const QPixmap* picture : columns[c]) {
            painter.drawPixmap(int(c) * columnWidth, y, *picture);
            y += int(picture->height() / picture->devicePixelRatio());
        }
    }
    return sheet;
}

int writePictures(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    int failures = 0;
    for (const Look& look : looks()) {
        // Must come before the samples are built, since some read theme colours while being built.
        ThemeController::instance()->setAppearance(look.brightness, look.accent, false);
        std::vector<QPixmap> pictures;
        for (const gallery::GalleryPage& page : gallery::galleryPages()) {
            QWidget* host = frame(page);
            // Has to be set before show(), which then lays out the widget without opening a
            // visible window. Pending events are handled before the grab so that late layout
            // changes are in the picture.
            host->setAttribute(Qt::WA_DontShowOnScreen);
            host->show();
            host->adjustSize();
            QApplication::processEvents();
            const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(page.name, look.name));
            const QPixmap picture = host->grab();
            if (!picture.save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                ++failures;
            }
            pictures.push_back(picture);
            delete host;
        }
        // Every sample of the look on one sheet, for a quick look at the whole set.
        const QString sheet = QDir(folder).filePath(QStringLiteral("all-%1.png").arg(look.name));
        if (!overview(pictures).save(sheet))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

int showWindow()
{
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Rurevuru gallery"));
    auto* layout = new QVBoxLayout(window);
    auto* choice = new QComboBox;
    for (const Look& look : looks())
        choice->addItem(look.name);
    layout->addWidget(choice, 0, Qt::AlignLeft);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    for (const gallery::GalleryPage& page : gallery::galleryPages()) {
        column->addWidget(new TextLabel(page.name, TextRole::TitleMedium));
        column->addWidget(frame(page));
    }
    column->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    // Connected after the box is filled, so adding the first item doesn't trigger it. The box is
    // never cleared, so index stays within looks().
    QObject::connect(choice, &QComboBox::currentIndexChanged, window, [](int index) {
        const Look look = looks()[size_t(index)];
        ThemeController::instance()->setAppearance(look.brightness, look.accent, true);
    });
    window->resize(900, 900);
    window->show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    loadAppFonts();
    ThemeController controller;
    controller.setTheme(AppTheme::light(), false);
    // The first argument is the program name, so the folder is at index 1.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        return writePictures(args.at(1));
    return showWindow();
}

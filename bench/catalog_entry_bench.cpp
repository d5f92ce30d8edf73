// Opening a long catalog entry in its dialog, until the dialog is painted, against laying
// out and painting the same text as one plain TextLabel as wide as the dialog's body. The
// entry is a monster of 40 paragraphs (about 20 KB) with headings and bold runs.
//
// The interface thread's cost of the dialog is the ratio of the two; run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_catalog_entry
//   --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "data/json/json_util.h"
#include "data/store/models.h"
#include "features/reference/catalog_entry_dialog.h"
#include "features/reference/catalog_entry_page.h"
#include "screen_bench_main.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

QString longDescription()
{
    QString text;
    for (int i = 0; i < 40; ++i) {
        if (i % 8 == 0)
            text += QStringLiteral("## Part %1\n").arg(i / 8 + 1);
        text +=
            QStringLiteral("**Trait %1.** The creature moves through the undergrowth without a sound, and "
                           "when it strikes, it strikes from the side its prey watches least. Its hide "
                           "turns aside ordinary blades; only silvered weapons bite deep. It hunts by "
                           "night, alone or in small groups.\n\n")
                .arg(i + 1);
    }
    return text;
}

CatalogEntry monster()
{
    Json data = Json::object();
    data["size"] = "Large";
    data["monster_type"] = "Monstrosity";
    data["challenge"] = "5";
    data["ac"] = 15;
    data["hp"] = "85 (10d10 + 30)";
    data["speed"] = "40 ft.";
    data["description"] = longDescription().toStdString();
    CatalogEntry entry;
    entry.uuid = QStringLiteral("bench-monster");
    entry.kind = QStringLiteral("monster");
    entry.name = QStringLiteral("Shadow Stalker");
    entry.dataJson = json::dumpCompactQ(data);
    return entry;
}

// A desktop-sized window the dialog opens over.
struct Window
{
    Window()
    {
        widget.resize(1440, 900);
        widget.show();
        QApplication::processEvents();
    }
    QWidget widget;
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_PlainTextLabel(benchmark::State& state)
{
    Window window;
    const QString text = longDescription();
    // The dialog's body: 672 wide less its insets.
    const int width = 672 - 2 * AppDialog::kBandInsetX;
    for (auto _ : state) {
        auto* label = new TextLabel(text, TextRole::BodyMedium, &window.widget);
        label->setWordWrap(true);
        label->resize(width, label->heightForWidth(width));
        label->show();
        label->repaint();
        state.PauseTiming();
        delete label;
        settle();
        state.ResumeTiming();
    }
}

void BM_OpenEntryDialog(benchmark::State& state)
{
    Window window;
    const CatalogEntry entry = monster();
    for (auto _ : state) {
        AppDialog* dialog = showCatalogEntryDialog(&window.widget, entry, false, entry.kind, {});
        QCoreApplication::sendPostedEvents(); // the layout requests of the new widgets
        dialog->layer()->repaint();
        state.PauseTiming();
        dialog->closeDialog();
        settle();
        state.ResumeTiming();
    }
}

// The same dialog over a window whose stack also holds pages made ahead of their visit and
// never shown, as the start makes the list pages. Qt's render, which takes the picture of the
// window the dialog stands on, first sends every hidden widget of the window the sizes it was
// given while hidden, so the first opening over such pages lays all of them out in its turn.
// The argument is how many such pages (long entries on their pages) the stack holds.
void BM_OpenEntryDialogOverPagesMadeAhead(benchmark::State& state)
{
    Window window;
    auto* stack = new QStackedWidget(&window.widget);
    stack->setGeometry(window.widget.rect());
    stack->addWidget(new QWidget);
    stack->show();
    QApplication::processEvents();
    const CatalogEntry entry = monster();
    for (auto _ : state) {
        state.PauseTiming();
        QList<QWidget*> ahead;
        for (int i = 0; i < state.range(0); ++i) {
            auto* page = new CatalogEntryPage;
            page->setEntry(entry, entry.kind, QString());
            stack->addWidget(page);
            ahead.append(page);
        }
        settle();
        state.ResumeTiming();
        AppDialog* dialog = showCatalogEntryDialog(&window.widget, entry, false, entry.kind, {});
        QCoreApplication::sendPostedEvents();
        dialog->layer()->repaint();
        state.PauseTiming();
        dialog->closeDialog();
        qDeleteAll(ahead);
        settle();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PlainTextLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryDialogOverPagesMadeAhead)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}

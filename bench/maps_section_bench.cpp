// Opening the maps section of a campaign hub with five large pictures (6000×4000 JPEG)
// against five small ones (600×400), and a refresh of the open section. The figure is the
// interface thread's own CPU time until every preview shows its picture: reading and
// scaling happen on workers, so the two sizes should cost the interface about the same.
//
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_maps_section

#include "bench_container.h"
#include "data/sync/push_sync.h"
#include "features/campaigns/hub/maps/campaign_map_card.h"
#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_image_store.h"
#include "features/campaigns/hub/maps/map_preview.h"
#include "features/campaigns/hub/maps/maps_hub_body.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "thread_clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace rurevuru;
using namespace rurevuru::bench;

namespace {

// Owns what one benchmark works on: the fake container and the folder its pictures are written to.
// Widgets built on the container have to be gone before the scene is, since the destructor tears
// the container down; openOnce resets its body itself, and BM_RefreshLarge declares its body after
// the scene so that it is destroyed first.
class Scene
{
public:
    Scene()
    {
        attachments = PushSync::attachmentsFolderOf(fakes.folder);
        // QImage::save does not create missing folders, so the folder has to exist before maps()
        // writes into it.
        QDir().mkpath(attachments);
    }
    ~Scene() { container.teardown(); }

    // Writes five JPEG files of the given size and returns one record for each. Pen and inset
    // scale with the picture, so both sizes show the same drawing: a width of 6000 gives a 60
    // pixel pen and a 600 pixel side inset, a width of 600 gives 6 and 60.
    Json maps(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x5b, 0x7f, 0x6a));
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, size.width() / 100));
        painter.drawEllipse(image.rect().adjusted(size.width() / 10, size.height() / 10, -size.width() / 10,
                                                  -size.height() / 10));
        painter.end();
        Json list = Json::array();
        for (int i = 0; i < 5; ++i) {
            // Size and index make each path distinct, for example 600x400-0.jpg, so the five
            // records name five files although their pixels are equal.
            const QString path =
                attachments + QStringLiteral("/%1x%2-%3.jpg").arg(size.width()).arg(size.height()).arg(i);
            image.save(path, "JPEG", 85);
            list.push_back({{"uuid", std::to_string(i)},
                            {"title", "Map " + std::to_string(i)},
                            {"imagePath", path.toStdString()},
                            {"labels", Json::parse(R"([{"name":"Harbor","x_pct":30,"y_pct":40}])")}});
        }
        return list;
    }

    bench::BenchContainer fakes;
    // Refers into fakes, which therefore has to be declared before it.
    StateContainer& container = fakes.container;
    QString attachments;
};

// A frame that has stopped loading but has no picture still counts as not shown. With no cards the
// answer is true.
bool allShown(const MapsHubBody& body)
{
    for (CampaignMapCard* card : body.cards()) {
        const MapFrame* frame = card->preview()->frame();
        if (frame->loadState() == MapFrame::Load::pending || !frame->hasPicture())
            return false;
    }
    return true;
}

// The interface thread's CPU seconds from building the section until every picture shows.
double openOnce(Scene& scene, const Json& maps)
{
    // The store outlives each body, so it is emptied here to keep one iteration's pictures from
    // serving the next.
    MapImageStore::instance().clear();
    const double start = threadSeconds();
    auto body = std::make_unique<MapsHubBody>(scene.container, maps, Json::array(), MapsHubBody::Callbacks{});
    body->resize(900, 2400);
    body->show();
    QElapsedTimer limit;
    limit.start();
    while (!allShown(*body) && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Read before the body is destroyed, which keeps its teardown and the events handled after it
    // out of the figure.
    const double spent = threadSeconds() - start;
    body.reset();
    QCoreApplication::processEvents();
    return spent;
}

void openSection(benchmark::State& state, QSize size)
{
    Scene scene;
    // The files are written once, ahead of the loop, so encoding them is not timed.
    const Json maps = scene.maps(size);
    for (auto _ : state)
        state.SetIterationTime(openOnce(scene, maps));
}

void BM_OpenSmall(benchmark::State& state)
{
    openSection(state, {600, 400});
}
void BM_OpenLarge(benchmark::State& state)
{
    openSection(state, {6000, 4000});
}

// A hub refresh of the open section hands the same records again: nothing is decoded.
void BM_RefreshLarge(benchmark::State& state)
{
    Scene scene;
    const Json maps = scene.maps({6000, 4000});
    MapImageStore::instance().clear();
    MapsHubBody body(scene.container, maps, Json::array(), MapsHubBody::Callbacks{});
    body.resize(900, 2400);
    body.show();
    // The first opening has to finish before the loop, or its work would be counted as part of a
    // refresh.
    while (!allShown(body))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (auto _ : state) {
        const double start = threadSeconds();
        body.setData(maps, Json::array());
        QCoreApplication::processEvents();
        state.SetIterationTime(threadSeconds() - start);
    }
}

// Manual time makes the benchmark report the seconds passed to SetIterationTime instead of its own
// clock.
BENCHMARK(BM_OpenSmall)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLarge)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshLarge)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

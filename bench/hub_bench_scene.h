#pragma once

// What the campaign hub benchmarks share: a store on fakes, the hub of one campaign open in
// a desktop-sized window (above another page when given), and the edit they measure.

#include "bench_container.h"
#include "data/documents/campaign_hub.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "screen_bench_main.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace rurevuru::bench {

// Every case makes the same edits from the same start: each pushes one entry, so a case
// that ran more iterations would measure a larger document.
constexpr int kEdits = 400;

class HubScene
{
public:
    HubScene() : db(&container.read(databaseProvider).get()) {}

    ~HubScene()
    {
        stack.reset();
        settle();
        container.teardown();
    }

    // Opens the hub of `target`, shown above `below` when given.
    void openHub(QWidget* below = nullptr)
    {
        stack = std::make_unique<QStackedWidget>();
        stack->resize(1280, 900);
        PageRoute route;
        route.params.uuid = target.uuid;
        if (below)
            stack->addWidget(below);
        hub = new CampaignDetailScreen(container, route);
        stack->addWidget(hub);
        stack->setCurrentWidget(hub);
        stack->show();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        // Pages update one turn after a delivery, and the list's one-shot pass after that.
        QCoreApplication::processEvents();
    }

    // One more entry in the society list, saved with no page open.
    void saveEntry()
    {
        document["society"].push_back(Json{{"name", "Entry"}, {"notes", ""}});
        campaignHub::save(*db, target, document);
        settle();
    }

    // The same edit made through the open hub, with every page update it causes.
    void addEntryInHub()
    {
        hub->addNamedItem("society", QStringLiteral("Entry"));
        settle();
    }

    BenchContainer fakes;
    StateContainer& container = fakes.container;
    test::WindowStorePointer db;
    Campaign target;
    Json document;
    std::unique_ptr<QStackedWidget> stack;
    CampaignDetailScreen* hub = nullptr;
};

} // namespace rurevuru::bench

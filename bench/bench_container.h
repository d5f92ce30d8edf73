#pragma once

#include "data/session/session_token_store.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_dev_log.h"
#include "support/fake_seams.h"
#include "support/fake_system_locale.h"
#include "support/fake_timer_source.h"

#include <memory>

namespace rurevuru::bench {

// A state container on fakes for the screen benchmarks: a temporary application-support
// folder, a clock moved by fake timers, scripted UUIDs and random numbers, the token in
// memory, and a server address nothing answers on, so no benchmark reaches the network.
class BenchContainer
{
public:
    BenchContainer()
    {
        timers.moveAlong(clock);
        container.override(platformProvider, [this](StateContainer&) {
            return std::make_unique<Platform>(folder, clock, uuids, random, locale);
        });
        container.override(sessionSeamsProvider, [this](StateContainer&) {
            return std::make_unique<SessionSeams>(
                tokens, log, timers,
                SiteRoots{QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9")});
        });
    }

    test::TempAppSupportFolder folder;
    test::FakeClock clock;
    test::FakeUuidSource uuids;
    test::FakeRandomSource random;
    test::FakeSystemLocale locale;
    MemoryTokenStore tokens;
    test::FakeDevLog log;
    test::FakeTimerSource timers;
    StateContainer container;
};

} // namespace rurevuru::bench

#include "state/platform.h"

#include "i18n/system_locale.h"
#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/uuid_source.h"

namespace rurevuru {

struct Platform::Owned
{
    SystemAppSupportFolder folder;
    SystemClock clock;
    SystemUuidSource uuids;
    SystemRandomSource random;
    QtSystemLocale systemLocale;
};

Platform::Platform(const AppSupportFolder& folder, const Clock& clock, UuidSource& uuids,
                   RandomSource& random, const SystemLocale& systemLocale)
    : m_folder(folder), m_clock(clock), m_uuids(uuids), m_random(random), m_systemLocale(systemLocale)
{}

// The owned seams live in the heap block m_owned points to, so the references taken
// from it stay valid however the Platform itself is handled.
Platform::Platform(std::unique_ptr<Owned> owned)
    : m_owned(std::move(owned)), m_folder(m_owned->folder), m_clock(m_owned->clock), m_uuids(m_owned->uuids),
      m_random(m_owned->random), m_systemLocale(m_owned->systemLocale)
{}

Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::system()
{
    return std::unique_ptr<Platform>(new Platform(std::make_unique<Owned>()));
}

} // namespace rurevuru

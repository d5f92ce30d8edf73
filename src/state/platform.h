#pragma once

#include "state/state_value.h"

#include <memory>

namespace rurevuru {

class AppSupportFolder;
class Clock;
class RandomSource;
class SystemLocale;
class UuidSource;

// The seams to the outside world that the store and the controllers are built on.
// The program runs on the system's own (the default recipe of platformProvider);
// tests hand in fakes through StateContainer::override before the first read.
// The seams given to the constructor are borrowed and must outlive the container.
class Platform final : public StateValue
{
public:
    Platform(const AppSupportFolder& folder, const Clock& clock, UuidSource& uuids, RandomSource& random,
             const SystemLocale& systemLocale);
    ~Platform() override;

    // The system's seams, owned by the value.
    static std::unique_ptr<Platform> system();

    const AppSupportFolder& folder() const { return m_folder; }
    const Clock& clock() const { return m_clock; }
    UuidSource& uuids() const { return m_uuids; }
    RandomSource& random() const { return m_random; }
    const SystemLocale& systemLocale() const { return m_systemLocale; }

private:
    struct Owned;

    Platform(std::unique_ptr<Owned> owned);

    std::unique_ptr<Owned> m_owned;
    const AppSupportFolder& m_folder;
    const Clock& m_clock;
    UuidSource& m_uuids;
    RandomSource& m_random;
    const SystemLocale& m_systemLocale;
};

} // namespace rurevuru

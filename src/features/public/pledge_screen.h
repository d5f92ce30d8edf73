#pragma once

#include "features/public/public_reading_page.h"

namespace rurevuru {

// The pledge at /pledge: what the program will not do, so every table knows what to expect.
class PledgeScreen : public PublicReadingPage
{
    Q_OBJECT

public:
    static inline const QString kDescription =
        QStringLiteral("What Rurevuru will not do — so expectations stay clear for every table.");

    explicit PledgeScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
};

} // namespace rurevuru

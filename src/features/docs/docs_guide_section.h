#pragma once

#include "theme/icons.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace rurevuru {

// One numbered step of a guide section; text is in DocsRichText markup.
struct DocsStep
{
    QString title;
    QString text;
};

// One button of a section's button row: filled or outlined, leading to a path.
struct DocsCtaButton
{
    QString label;
    QString path;
    bool filled = false;
};

// The buttons a section offers. A row that follows the session shows the sign-up pair
// while nobody is signed in and the first-steps pair once someone is, whatever buttons
// says.
struct DocsCta
{
    QList<DocsCtaButton> buttons;
    bool followsSession = false;
};

// One card of the built-in guide. bullets and steps are in DocsRichText markup; a section
// with steps shows them instead of bullets.
struct DocsGuideSection
{
    QString id;
    QString title;
    QString summary;
    QStringList bullets;
    std::optional<QList<DocsStep>> steps;
    std::optional<QString> note;
    std::optional<DocsCta> cta;
};

// One entry of the guide's table of contents.
struct DocsTocItem
{
    QString id;
    QString title;
    IconId icon;
};

// The fourteen sections, in reading order; made once and never changed.
const QList<DocsGuideSection>& docsGuideSections();
// One entry per section, in the same order, each with its own icon.
const QList<DocsTocItem>& docsTocItems();

} // namespace rurevuru

/*
 * Builds the pledge page: pledgeDocument fills a LegalDocView with an introduction, four promises,
 * the purpose of the program and a closing note, and the constructor hands it to build with the
 * page's name and description. The promises are rows made here by pledgeBullet and added with
 * addBlock, while the other parts use the view's own add calls. The text holds no links, so
 * signing in changes nothing in it.
 */
#include "features/public/pledge_screen.h"

#include "features/public/legal_doc_view.h"
#include "theme/app_theme.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/text_runs_label.h"

#include <QHBoxLayout>

namespace rurevuru {

namespace {

// A fixed width keeps the four explanations starting at the same left edge whatever the width of
// the mark; the row's spacing is zero, so this column includes the gap.
constexpr int kBulletColumn = 16;

// One promise: a bullet in a narrow column, then the lead in bold and its explanation.
QWidget* pledgeBullet(const QString& lead, const QString& explanation)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pledgeBullet"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* mark = new TextLabel(QStringLiteral("•"), TextRole::BodyMedium);
    mark->setTextFont(roleFont(TypeRole::Reading));
    mark->setLineHeight(LegalDocView::kBodyLineHeight);
    mark->setColorToken(&AppTokens::foreground);
    mark->setFixedWidth(kBulletColumn);
    layout->addWidget(mark, 0, Qt::AlignTop);
    // The label comes from the static helper and is not recorded by the view, so setSignedIn does
    // not update it and a link put here would not reach the view's linkActivated.
    TextRunsLabel* text = LegalDocView::bodyText();
    // The joining space is part of the second run, so callers pass both strings without it:
    // "Create audio." and "It generates" give "Create audio. It generates".
    text->setRuns({TextRun{.text = lead, .bold = true}, TextRun{.text = QStringLiteral(" ") + explanation}});
    layout->addWidget(text, 1);
    return row;
}

LegalDocView* pledgeDocument()
{
    auto* v = new LegalDocView;
    v->addParagraph(QStringLiteral("Rurevuru is a tool for organizing your table: character sheets, campaign "
                                   "notes, sessions, and reference. "
                                   "It does not replace a human game master or storyteller."));
    v->addHeading(QStringLiteral("This tool will not"));
    // Four separate blocks, so the promises are set apart by the column's spacing, not by the
    // tighter kBulletGap of the view's own lists.
    v->addBlock(
        pledgeBullet(QStringLiteral("DM or GM a campaign."),
                     QStringLiteral("It never runs encounters, speaks for NPCs, decides outcomes, or takes "
                                    "the place of a human game master.")));
    v->addBlock(
        pledgeBullet(QStringLiteral("Create stories or campaigns for you."),
                     QStringLiteral("It writes no stories, plots, worlds, or session plans and creates no "
                                    "campaigns. Your table creates them; Rurevuru only stores and organizes "
                                    "them.")));
    v->addBlock(
        pledgeBullet(QStringLiteral("Create audio."),
                     QStringLiteral("It generates no music, voice lines, or sound effects. You can paste "
                                    "links to playlists that already exist.")));
    v->addBlock(
        pledgeBullet(QStringLiteral("Create images."),
                     QStringLiteral("It generates no art, maps, tokens, or other images. You can upload "
                                    "files you already have.")));
    v->addHeading(QStringLiteral("What this tool is for"));
    v->addParagraph(QStringLiteral("Rurevuru helps you manage sheets, campaigns, sessions, notes, and "
                                   "reference so that people, not software, "
                                   "run the game."));
    v->addClosing(QStringLiteral("This pledge states what the product intends. It does not replace the Terms "
                                 "of Service or the Privacy "
                                 "Policy."));
    return v;
}

} // namespace

PledgeScreen::PledgeScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : PublicReadingPage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("PledgeScreen"));
    build(QStringLiteral("pledge"), QStringLiteral("Pledge"), kDescription, pledgeDocument());
}

} // namespace rurevuru

#include "moc_pledge_screen.cpp"

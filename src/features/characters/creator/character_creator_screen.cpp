/*
 * Assembles the creator's panel and drives it from one CharacterCreatorScreenState shared with all
 * step widgets. Steps, chips and footer buttons change that state, and refresh() then brings the
 * header, notice, footer and visible step in line with it. Race, class and background catalogs are
 * followed from construction on and feed the same state. Create checks the form, writes the
 * character, navigates to its sheet and closes the layer; a failed write leaves the panel open.
 * The result is set before the layer closes, so it can be read by then.
 */
#include "features/characters/creator/character_creator_screen.h"

#include "data/store/characters.h"
#include "features/characters/creator/abilities_step.h"
#include "features/characters/creator/basics_step.h"
#include "features/characters/creator/combat_step.h"
#include "features/characters/creator/creator_notice.h"
#include "features/characters/creator/details_step.h"
#include "features/characters/creator/personality_step.h"
#include "features/characters/creator/skills_step.h"
#include "features/characters/creator/wizard_footer.h"
#include "features/characters/creator/wizard_header.h"
#include "features/characters/creator/wizard_stepper.h"
#include "state/auth_controller.h"
#include "state/catalog_providers.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/app_navigation.h"
#include "ui/write_failure.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"
#include "widgets/rounded_outline.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rurevuru {

using namespace creator;

namespace {

constexpr int kSide = space::xl + space::xs; // 20: the body's distance to the panel's edges
// Totals for both sides together: a centred panel keeps at least 16 at left and right, and with
// the next value 24 above and below.
constexpr int kWindowSide = 32;
constexpr int kWindowEnds = 48;

// Each kind's position is also its slot in m_catalogs, which has three places. The strings serve
// both as the provider's query and as the key given to setCatalog().
const std::array<QString, 3> kCatalogKinds = {QStringLiteral("race"), QStringLiteral("class"),
                                              QStringLiteral("background")};

QStringList stepLabels()
{
    QStringList labels;
    for (const CreatorStep& step : creatorSteps())
        labels.append(step.label);
    return labels;
}

} // namespace

CharacterCreatorScreen::CharacterCreatorScreen(StateContainer& container,
                                               const CharacterCreatorOptions& options, QWidget* parent)
    : QWidget(parent), m_container(container), m_state(options)
{
    setObjectName(QStringLiteral("characterCreatorScreen"));
    m_header = new WizardHeader();
    connect(m_header, &WizardHeader::closeClicked, this, &CharacterCreatorScreen::cancel);
    m_stepper = new WizardStepper(stepLabels());
    m_stepper->setObjectName(QStringLiteral("creatorStepper"));
    connect(m_stepper, &WizardStepper::chipClicked, this, &CharacterCreatorScreen::goTo);
    m_notice = new CreatorNotice();
    m_notice->setObjectName(QStringLiteral("creatorNotice"));
    m_footer = new WizardFooter();
    connect(m_footer, &WizardFooter::backClicked, this, [this] { goTo(m_state.step - 1); });
    connect(m_footer, &WizardFooter::cancelClicked, this, &CharacterCreatorScreen::cancel);
    connect(m_footer, &WizardFooter::nextClicked, this, [this] {
        // On the last step Next acts as Create. With six steps counted from 0, that is step 5.
        if (m_state.step >= CharacterCreatorScreenState::kStepCount - 1)
            finish();
        else
            goTo(m_state.step + 1);
    });

    // Runs before buildBodies() so the state already holds the catalogs' current entries when
    // BasicsStep lists names in its constructor. The change callback uses m_basics, so it must not
    // fire until the bodies exist.
    followCatalogs();
    m_scroll = new QScrollArea();
    m_scroll->setObjectName(QStringLiteral("creatorBodyScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(buildBodies());
    // Has to come after setWidget(), which turns the widget's background filling on. With it off
    // here and on the viewport, the panel's painted card surface shows through.
    m_scroll->widget()->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto* top = new QVBoxLayout();
    top->setContentsMargins(kSide, kSide, kSide, space::lg);
    top->setSpacing(space::xl);
    top->addWidget(m_header);
    top->addWidget(m_stepper);
    top->addWidget(m_notice);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addLayout(top);
    frame->addWidget(m_scroll, 1);
    frame->addWidget(m_footer);
    // Made last, so as the newest child it lies above the header, body and footer.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    refresh();
}

CharacterCreatorScreen::~CharacterCreatorScreen() = default;

QWidget* CharacterCreatorScreen::buildBodies()
{
    // AbilitiesStep keeps this as a reference, so the platform's random source has to outlive the
    // step.
    RandomSource& random = m_container.read(platformProvider).random();
    m_basics = new BasicsStep(m_state);
    m_abilities = new AbilitiesStep(m_state, random);
    m_combat = new CombatStep(m_state);
    m_skills = new SkillsStep(m_state);
    m_personality = new PersonalityStep(m_state);
    m_details = new DetailsStep(m_state);

    auto* bodies = new QWidget();
    bodies->setObjectName(QStringLiteral("creatorBodies"));
    auto* column = new QVBoxLayout(bodies);
    column->setContentsMargins(kSide, space::xs, kSide, kSide);
    column->setSpacing(0);
    // This order is the step numbering. It must match the names below, stepBody(), refreshStep()
    // and creatorSteps(), or a chip would open one step under another's title.
    const std::array<QWidget*, 6> steps = {m_basics, m_abilities,   m_combat,
                                           m_skills, m_personality, m_details};
    const std::array<const char*, 6> names = {"creatorBasicsStep",      "creatorAbilitiesStep",
                                              "creatorCombatStep",      "creatorSkillsStep",
                                              "creatorPersonalityStep", "creatorDetailsStep"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]->setObjectName(QString::fromLatin1(names[i]));
        // All bodies start hidden in the same column; refresh() shows one at a time.
        steps[i]->setVisible(false);
        column->addWidget(steps[i]);
    }
    connect(m_basics, &BasicsStep::edited, this, &CharacterCreatorScreen::refresh);
    connect(m_abilities, &AbilitiesStep::edited, this, &CharacterCreatorScreen::refresh);
    // This step and the details step take the longer route through refreshAfterEdit(), so the
    // state can reconsider its message before it is shown.
    connect(m_combat, &CombatStep::edited, this, &CharacterCreatorScreen::refreshAfterEdit);
    connect(m_skills, &SkillsStep::edited, this, &CharacterCreatorScreen::refresh);
    connect(m_personality, &PersonalityStep::edited, this, &CharacterCreatorScreen::refresh);
    connect(m_details, &DetailsStep::edited, this, &CharacterCreatorScreen::refreshAfterEdit);
    return bodies;
}

void CharacterCreatorScreen::followCatalogs()
{
    for (std::size_t i = 0; i < kCatalogKinds.size(); ++i) {
        const QString kind = kCatalogKinds[i];
        // The callback handles later changes and captures i and kind by value, since the loop is
        // over by then. It renews the pickers' lists before refresh() shows the choices.
        auto& list = m_catalogs[i].follow(m_container, catalogProvider(CatalogQuery{kind, QString()}), this,
                                          [this, i, kind] {
                                              takeCatalog(kind, m_catalogs[i]->state());
                                              m_basics->refreshLists();
                                              refresh();
                                          });
        // Takes over the state the list has right now, without waiting for a change.
        takeCatalog(kind, list.state());
    }
}

void CharacterCreatorScreen::takeCatalog(const QString& kind,
                                         const AsyncState<std::vector<CatalogEntry>>& list)
{
    // A list still loading or one that failed offers nothing; the pickers then fall back
    // to the rules tables.
    m_state.setCatalog(kind, list.hasData() ? list.data() : std::vector<CatalogEntry>());
}

QRect CharacterCreatorScreen::placementIn(const QSize& window)
{
    // A 1000 by 700 window gives a width of min(672, 968) = 672 and a height of min(720, 652) =
    // 652, placed at x 164 and y 24. In a window smaller than the margins the size stops at 0 and
    // doesn't go negative.
    const int width = std::max(0, std::min(kMaxWidth, window.width() - kWindowSide));
    const int height = std::max(0, std::min(kMaxHeight, window.height() - kWindowEnds));
    return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

QWidget* CharacterCreatorScreen::stepBody(int step) const
{
    switch (step) {
    case 0:
        return m_basics;
    case 1:
        return m_abilities;
    case 2:
        return m_combat;
    case 3:
        return m_skills;
    case 4:
        return m_personality;
    // Step 5, and also any number outside 0 to 4.
    default:
        return m_details;
    }
}

void CharacterCreatorScreen::goTo(int step)
{
    // The state has the last word on the step: refresh() shows m_state.step, not the number asked
    // for.
    m_state.goTo(step);
    refresh();
}

void CharacterCreatorScreen::cancel()
{
    // Set before closing, so whoever reacts to the close finds the answer. The layer may be unset
    // or already gone, in which case only the result is recorded.
    m_result = false;
    if (m_layer)
        m_layer->close();
}

void CharacterCreatorScreen::afterFirstFrame()
{
    // Stays empty when nobody is signed in, and is passed on that way.
    std::optional<QString> username;
    if (const std::optional<LocalUser> user = m_container.read(authProvider).user())
        username = user->username;
    m_state.afterFirstFrame(username);
    refresh();
}

void CharacterCreatorScreen::focusName()
{
    // Finds the field by the object name BasicsStep gives it. If the two names drift apart, the
    // focus silently stays where it was.
    if (auto* name = m_basics->findChild<AppTextField*>(QStringLiteral("creatorName")))
        name->input()->setFocus(Qt::PopupFocusReason);
}

void CharacterCreatorScreen::finish()
{
    // Ignores another Create while one is under way.
    if (m_state.saving)
        return;
    // When the check refuses the form, nothing is written; refresh() shows the state's error in
    // the notice.
    if (!m_state.beginFinish()) {
        refresh();
        return;
    }
    refresh();
    const Platform& platform = m_container.read(platformProvider);
    // Sheet and trimmed name are prepared before the write, which then only has to store them.
    SheetData sheet = m_state.finishedSheet(platform.clock());
    const QString name = m_state.name.trimmed();
    std::optional<Character> created;
    const bool written = runWrite(this, WriteFailure::snackBar(), [&] {
        created =
            store::createCharacter(m_container.read(databaseProvider).get(), m_state.asNpc(), name, sheet);
    });
    // Both are tested: the write must have succeeded, and created must hold a character because
    // its uuid is read below.
    if (!written || !created) {
        // Nothing was stored: the form stays as it was, ready for another try.
        m_state.saving = false;
        refresh();
        return;
    }
    // Recorded before the layer closes, as in cancel(). The navigation call that follows needs its
    // namespace, because the member goTo(int) hides the free function of that name.
    m_result = true;
    // The new sheet is asked for first, so whoever waits for the creator finds it on its way.
    rurevuru::goTo(this, QStringLiteral("/characters/") + created->uuid);
    if (m_layer)
        m_layer->close();
}

void CharacterCreatorScreen::refresh()
{
    const int step = m_state.step;
    // The step must be a valid index; the cast would turn a negative one into a huge number.
    const CreatorStep& shown = creatorSteps().at(std::size_t(step));
    m_header->setStep(step, CharacterCreatorScreenState::kStepCount, shown.label, shown.description);
    m_stepper->setCurrent(step);
    m_notice->showMessage(m_state.error.value_or(QString()));
    m_footer->setStep(step, CharacterCreatorScreenState::kStepCount, m_state.createLabel(), m_state.saving);
    // Only a change of step swaps bodies and scrolls to the top, so an edit within a step keeps
    // the scroll position. On the first call m_shownStep is -1 and there is no body to hide.
    if (step != m_shownStep) {
        if (QWidget* before = m_shownStep >= 0 ? stepBody(m_shownStep) : nullptr)
            before->setVisible(false);
        stepBody(step)->setVisible(true);
        m_shownStep = step;
        m_scroll->verticalScrollBar()->setValue(0);
    }
    // Only the visible step is brought up to date. The others may lag behind the state until they
    // are shown, when this call catches them up.
    refreshStep();
}

void CharacterCreatorScreen::refreshAfterEdit()
{
    m_state.afterEdit();
    refresh();
}

void CharacterCreatorScreen::refreshStep()
{
    switch (m_state.step) {
    case 0:
        m_basics->refresh();
        break;
    case 1:
        m_abilities->refresh();
        break;
    case 2:
        m_combat->refresh();
        break;
    case 3:
        m_skills->refresh();
        break;
    case 4:
        m_personality->refresh();
        break;
    default:
        m_details->refresh();
        break;
    }
}

void CharacterCreatorScreen::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void CharacterCreatorScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline is in no layout, so it has to be fitted to the new size by hand. The cast holds
    // because the constructor makes m_outline as a RoundedOutline and nothing here replaces it.
    static_cast<RoundedOutline*>(m_outline)->cover();
}

} // namespace rurevuru

#include "moc_character_creator_screen.cpp"

#include "features/one_shot/one_shot_screen.h"

#include "features/characters/list/character_summary_store.h"

#include "features/one_shot/date_field.h"
#include "features/one_shot/hook_presets.h"
#include "features/one_shot/level_bands.h"
#include "features/one_shot/party_row_delegate.h"
#include "features/one_shot/plain_check.h"
#include "platform/clock.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/list_row_roles.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"
#include "ui/rows_in_steps.h"
#include "ui/text_field_checks.h"
#include "ui/write_failure.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/app_spinner.h"
#include "widgets/app_text_field.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_area.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace rurevuru {

namespace {

constexpr int kPairWidth = 560;
IconId launchIcon()
{
    return IconId("rocket");
}

// Two fields as equal halves side by side on a wide card body, stacked on a narrow one. Made
// empty in its place; the fields are then made inside it and put in with setFields.
class PairRow : public QWidget
{
public:
    explicit PairRow(QWidget* parent) : QWidget(parent)
    {
        m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(space::xl);
    }

    void setFields(QWidget* first, QWidget* second)
    {
        first->setSizePolicy(QSizePolicy::Ignored, first->sizePolicy().verticalPolicy());
        second->setSizePolicy(QSizePolicy::Ignored, second->sizePolicy().verticalPolicy());
        m_layout->addWidget(first, 1, Qt::AlignTop);
        m_layout->addWidget(second, 1, Qt::AlignTop);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const bool wide = width() >= kPairWidth;
        const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_layout->direction() != direction) {
            m_layout->setDirection(direction);
            m_layout->setSpacing(wide ? space::lg : space::xl);
        }
    }

private:
    QBoxLayout* m_layout;
};

// A card's body, its rows 16 in from every edge of the card. Handed to its card while still
// empty, so that each row is made inside it and styled once, in its place: with the
// program's style sheet, a finished tree moved into a parent is styled again, widget by
// widget, at every level it moves.
class CardBody
{
public:
    CardBody() : m_widget(new QWidget), m_layout(new QVBoxLayout(m_widget))
    {
        m_layout->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
        m_layout->setSpacing(0);
    }

    QWidget* widget() const { return m_widget; }
    // Puts a row made inside widget() below the last, `gap` under it.
    template <typename Row> Row* add(int gap, Row* row)
    {
        if (gap > 0)
            m_layout->addSpacing(gap);
        m_layout->addWidget(row);
        return row;
    }

private:
    QWidget* m_widget;
    QVBoxLayout* m_layout;
};

AppSelect::Options selectOptions(const QString& value, const QString& label)
{
    AppSelect::Options options;
    options.value = value;
    options.label = label;
    return options;
}

QList<AppSelectOption> slotOptions()
{
    QList<AppSelectOption> options;
    for (const QString& slot : OneShotScreenState::timeOptions())
        options.append({slot, slot});
    return options;
}

// The faces of the party card.
constexpr int kPartyNone = 0;
constexpr int kPartyList = 1;
constexpr int kPartyLoading = 2;

} // namespace

OneShotScreen::OneShotScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      m_state(container.read(platformProvider).clock().localNow().toDateTime().date())
{
    setObjectName(QStringLiteral("OneShotScreen"));
    // Made, styled and laid out in one turn, the page takes more than a frame.
    openInSteps();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildBody();
    m_characters.follow(this->container(), charactersProvider, this, [this] { requestRender(); });
    // Signals when rows summarised on workers are in.
    m_summaries = &this->container().watch(characterSummariesProvider, this, [this] { requestRender(); });
    m_summaries->keepWhile(*m_characters);
    showLaunch();
    renderNow();
}

OneShotScreen::~OneShotScreen() = default;

AppTextField* OneShotScreen::textField(QWidget* parent, const QString& label, const QString& name,
                                       const QString& text, int maxLength)
{
    AppTextFieldOptions options;
    options.label = label;
    options.initialValue = text;
    auto* field = new AppTextField(options, parent);
    field->setObjectName(name);
    if (maxLength > 0)
        limitFieldText(field, maxLength);
    return field;
}

void OneShotScreen::buildBody()
{
    // The scroll area joins the page before its content is made, and the content before its
    // cards: each widget is made inside its final parent (see CardBody).
    auto* scroll = new PageScrollArea(this);
    scroll->setObjectName(QStringLiteral("oneShotScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The cards still to come make the page taller than most windows: the bar is there from
    // the first frame, so their coming never narrows what is on screen.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout()->addWidget(scroll);
    m_scroll = scroll;
    auto* content = new QWidget;
    // The column grows downwards as the cards below the first screen and the party come in;
    // what is already on screen is not painted again for it.
    content->setAttribute(Qt::WA_StaticContents);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    m_column->setSpacing(0);
    scroll->setWidget(content);

    // The header takes its actions row while it is empty.
    auto* actions = new QWidget;
    auto* header =
        new PageHeader(QStringLiteral("Launch a short table in one pass: campaign hub, quest, calendar "
                                      "session, and optional party links."),
                       actions, content);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::md);
    QPushButton* campaigns =
        appButton(QStringLiteral("Campaigns"), {.icon = IconId("castle"), .name = "oneShotCampaigns"});
    actionRow->addWidget(campaigns);
    QPushButton* calendar =
        appButton(QStringLiteral("Calendar"), {.icon = IconId("calendar"), .name = "oneShotCalendar"});
    actionRow->addWidget(calendar);
    connect(campaigns, &QPushButton::clicked, this, [this] { go(QStringLiteral("/campaigns")); });
    connect(calendar, &QPushButton::clicked, this, [this] { go(QStringLiteral("/calendar")); });

    m_column->addWidget(header);
    m_column->addSpacing(space::xxl);
    m_column->addWidget(buildSetupCard());
    m_column->addSpacing(space::xl);
    m_column->addWidget(buildHookCard());
    m_column->addSpacing(space::xxl);
    m_column->addStretch(1);
    // What lies below the first screen is made once the page has painted it, a turn later.
    content->installEventFilter(this);
}

bool OneShotScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_below == 0 && watched == m_column->parentWidget()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &OneShotScreen::buildBelow);
    }
    return RoutePage::eventFilter(watched, event);
}

void OneShotScreen::buildBelow()
{
    // One part a turn, in the page's order: the slot card, the party card, the launch row.
    QWidget* part = nullptr;
    int gap = space::xl;
    switch (m_below) {
    case 0:
        m_lastFocusable = m_npcRole->input();
        part = buildSlotCard();
        break;
    case 1:
        part = buildPartyCard();
        break;
    case 2:
        part = buildLaunchRow();
        gap = 20;
        break;
    default:
        return;
    }
    ++m_below;
    // Above the gap and stretch that close the column.
    const int at = m_column->count() - 2;
    m_column->insertSpacing(at, gap);
    m_column->insertWidget(at + 1, part);
    part->show();
    // Widgets made now join the end of the window's focus chain: Tab still goes on from the
    // last field made before them.
    m_lastFocusable = chainTabStops(m_lastFocusable, part);
    if (m_below < kBelowParts) {
        QTimer::singleShot(0, this, &OneShotScreen::buildBelow);
        if (m_partyBody)
            render();
        return;
    }
    settlePageScrollBar(m_scroll);
    showLaunch();
}

SectionCard* OneShotScreen::card(const QString& title, const QString& description, QWidget* body)
{
    return new SectionCard(title, description, body, nullptr, m_column->parentWidget());
}

QWidget* OneShotScreen::buildSetupCard()
{
    CardBody body;
    SectionCard* setup = card(QStringLiteral("Table setup"),
                              QStringLiteral("Name the night and pick a level band."), body.widget());
    m_title = body.add(0, textField(body.widget(), QStringLiteral("Title"), QStringLiteral("oneShotTitle"),
                                    m_state.title, 120));
    connect(m_title, &AppTextField::textChanged, this, [this](const QString& text) {
        m_state.title = text;
        showLaunch();
    });
    auto* pair = body.add(space::xl, new PairRow(body.widget()));
    QList<AppSelectOption> bands;
    for (const LevelBand& band : levelBands())
        bands.append({band.id, band.label});
    auto* level = new AppSelect(bands, selectOptions(m_state.levelBand, QStringLiteral("Level band")), pair);
    level->setObjectName(QStringLiteral("oneShotLevelBand"));
    connect(level, &AppSelect::changed, this, [this, level](const QVariant& value) {
        m_state.levelBand = value.toString();
        level->setValue(value);
    });
    AppTextField* hours = textField(pair, QStringLiteral("Expected length (hours)"),
                                    QStringLiteral("oneShotHours"), m_state.hours, 0);
    hours->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,4}")), hours));
    limitFieldText(hours, 4);
    hours->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(hours, &AppTextField::textChanged, this, [this](const QString& text) { m_state.hours = text; });
    pair->setFields(level, hours);
    return setup;
}

QWidget* OneShotScreen::buildHookCard()
{
    CardBody body;
    SectionCard* hook = card(QStringLiteral("Hook"),
                             QStringLiteral("Start from a preset or write your own premise."), body.widget());
    QList<AppSelectOption> presets;
    for (const HookPreset& preset : hookPresets())
        presets.append({preset.id, preset.label});
    auto* preset =
        body.add(0, new AppSelect(presets, selectOptions(m_state.hookPreset, QStringLiteral("Preset")),
                                  body.widget()));
    preset->setObjectName(QStringLiteral("oneShotPreset"));
    connect(preset, &AppSelect::changed, this, [this, preset](const QVariant& value) {
        choosePreset(value.toString());
        preset->setValue(m_state.hookPreset);
    });
    AppTextFieldOptions premiseOptions;
    premiseOptions.label = QStringLiteral("Premise");
    premiseOptions.initialValue = m_state.premise;
    premiseOptions.minLines = 3;
    premiseOptions.maxLines = 6;
    m_premise = body.add(space::xl, new AppTextField(premiseOptions, body.widget()));
    m_premise->setObjectName(QStringLiteral("oneShotPremise"));
    connect(m_premise, &AppTextField::textChanged, this,
            [this](const QString& text) { m_state.premise = text; });

    m_openQuest = body.add(space::xl, new PlainCheck(QStringLiteral("Open a quest from this premise"),
                                                     m_state.openQuest, body.widget()));
    m_openQuest->setObjectName(QStringLiteral("oneShotOpenQuest"));
    m_questTitle =
        body.add(space::lg, textField(body.widget(), QStringLiteral("Quest title"),
                                      QStringLiteral("oneShotQuestTitle"), m_state.questTitle, 120));
    connect(m_questTitle, &AppTextField::textChanged, this,
            [this](const QString& text) { m_state.questTitle = text; });
    connect(m_openQuest, &PlainCheck::changed, this, [this](bool value) {
        m_state.openQuest = value;
        m_openQuest->setValue(value);
        m_questTitle->setVisible(value);
    });

    m_createNpc = body.add(
        space::xl, new PlainCheck(QStringLiteral("Create a hook NPC"), m_state.createNpc, body.widget()));
    m_createNpc->setObjectName(QStringLiteral("oneShotCreateNpc"));
    auto* npcPair = body.add(space::lg, new PairRow(body.widget()));
    m_npcPair = npcPair;
    m_npcName =
        textField(npcPair, QStringLiteral("NPC name"), QStringLiteral("oneShotNpcName"), m_state.npcName, 80);
    m_npcRole =
        textField(npcPair, QStringLiteral("NPC role"), QStringLiteral("oneShotNpcRole"), m_state.npcRole, 80);
    npcPair->setFields(m_npcName, m_npcRole);
    connect(m_npcName, &AppTextField::textChanged, this,
            [this](const QString& text) { m_state.npcName = text; });
    connect(m_npcRole, &AppTextField::textChanged, this,
            [this](const QString& text) { m_state.npcRole = text; });
    connect(m_createNpc, &PlainCheck::changed, this, [this](bool value) {
        m_state.createNpc = value;
        m_createNpc->setValue(value);
        m_npcPair->setVisible(value);
    });
    return hook;
}

QWidget* OneShotScreen::buildSlotCard()
{
    CardBody body;
    SectionCard* slot =
        card(QStringLiteral("Session slot"),
             QStringLiteral("Adds a calendar event on this one-shot campaign."), body.widget());
    m_date = body.add(0, new DateField(m_state.day, body.widget()));
    m_date->setObjectName(QStringLiteral("oneShotDate"));
    connect(m_date, &PickerField::tapped, this, [this] {
        m_date->pick(container().read(platformProvider).clock().localNow().toDateTime().date());
    });
    connect(m_date, &DateField::dateChanged, this, [this](QDate date) { m_state.day = date; });

    auto* times = body.add(space::xl, new QWidget(body.widget()));
    auto* row = new QHBoxLayout(times);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::lg);
    auto* start = new AppSelect(slotOptions(), selectOptions(m_state.start, QStringLiteral("Start")), times);
    start->setObjectName(QStringLiteral("oneShotStart"));
    auto* end = new AppSelect(slotOptions(), selectOptions(m_state.end, QStringLiteral("End")), times);
    end->setObjectName(QStringLiteral("oneShotEnd"));
    connect(start, &AppSelect::changed, this, [this, start](const QVariant& value) {
        m_state.start = value.toString();
        start->setValue(value);
    });
    connect(end, &AppSelect::changed, this, [this, end](const QVariant& value) {
        m_state.end = value.toString();
        end->setValue(value);
    });
    start->setSizePolicy(QSizePolicy::Ignored, start->sizePolicy().verticalPolicy());
    end->setSizePolicy(QSizePolicy::Ignored, end->sizePolicy().verticalPolicy());
    row->addWidget(start, 1, Qt::AlignTop);
    row->addWidget(end, 1, Qt::AlignTop);

    AppTextFieldOptions where;
    where.label = QStringLiteral("Location (optional)");
    where.hint = QStringLiteral("Discord, living room, VTT\u2026");
    auto* location = body.add(space::xl, new AppTextField(where, body.widget()));
    location->setObjectName(QStringLiteral("oneShotLocation"));
    limitFieldText(location, 160);
    connect(location, &AppTextField::textChanged, this,
            [this](const QString& text) { m_state.location = text; });
    return slot;
}

QWidget* OneShotScreen::buildPartyCard()
{
    CardBody body;
    SectionCard* party =
        card(QStringLiteral("Party"),
             QStringLiteral("Link sheets you already own as guest / pregen options. Players can "
                            "join the campaign later."),
             body.widget());
    m_party = new LiveListModel<PartyEntry>({.key = [](const PartyEntry& entry) { return entry.uuid; },
                                             .same = {},
                                             .data = [](const PartyEntry& entry, int role) -> QVariant {
                                                 switch (role) {
                                                 case Qt::DisplayRole:
                                                 case Qt::AccessibleTextRole:
                                                 case Qt::ToolTipRole:
                                                     return entry.label;
                                                 case Qt::CheckStateRole:
                                                     return entry.ticked ? Qt::Checked : Qt::Unchecked;
                                                 default:
                                                     return {};
                                                 }
                                             }},
                                            this);
    m_partyBody = body.add(0, new QStackedWidget(body.widget()));
    m_partyBody->setObjectName(QStringLiteral("oneShotPartyBody"));
    TextLabel* none =
        mutedText(QStringLiteral("No character sheets yet. Create one from Characters, then come back "
                                 "to pregen the table."),
                  TypeRole::Body, QStringLiteral("oneShotNoParty"));
    none->setLineHeight(1.4);
    m_partyBody->addWidget(none);
    m_partyView = new ListRowView(m_partyBody);
    m_partyView->setObjectName(QStringLiteral("oneShotParty"));
    auto* delegate = new PartyRowDelegate(m_partyView);
    // A click, Space or Enter on a member ticks it.
    delegate->setRowClick(RowAction::toggle);
    m_partyView->setRowDelegate(delegate);
    m_partyView->setModel(m_party);
    m_partyView->setFrameShape(QFrame::NoFrame);
    // Every member's row is one line high, so the view lays thousands out without asking each.
    m_partyView->setUniformItemSizes(true);
    // The party is as tall as its members, so the page scrolls as one.
    m_partyView->setFitsAllRows();
    connect(delegate, &ListRowDelegate::rowTriggered, this,
            [this](const QModelIndex& index) { toggleMember(index.data(ListRowKeyRole).toString()); });
    m_partyBody->addWidget(m_partyView);
    // While the characters' summaries are made on workers (a first visit right after sign-in).
    auto* loading = new QWidget(m_partyBody);
    loading->setObjectName(QStringLiteral("oneShotPartyLoading"));
    auto* spinnerRow = new QHBoxLayout(loading);
    spinnerRow->setContentsMargins(0, space::lg, 0, space::lg);
    spinnerRow->addWidget(new AppSpinner(20, loading), 0, Qt::AlignCenter);
    m_partyBody->addWidget(loading);
    // A long party's rows come a turn after the page's frame, which then shows the spinner.
    m_steps = new RowsInSteps(
        this, [this] { render(); }, [] {});
    return party;
}

QWidget* OneShotScreen::buildLaunchRow()
{
    auto* row = new QWidget(m_column->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    m_launch = appButton(QStringLiteral("Launch one-shot"),
                         {.variant = ButtonVariant::Filled, .icon = launchIcon(), .name = "oneShotLaunch"});
    layout->addWidget(m_launch);
    m_spinner = new AppSpinner(14, m_launch);
    m_spinner->setColorToken(&AppTokens::primaryForeground);
    m_spinner->hide();
    connect(m_launch, &QPushButton::clicked, this, &OneShotScreen::launch);
    return row;
}

void OneShotScreen::choosePreset(const QString& id)
{
    m_state.applyPreset(id);
    if (m_state.hookPreset == QStringLiteral("custom"))
        return;
    // Only a preset's own texts replace what was typed; "Custom" leaves every field alone.
    const auto show = [](AppTextField* field, const QString& text) {
        if (field->text() != text)
            field->setText(text);
    };
    show(m_premise, m_state.premise);
    show(m_questTitle, m_state.questTitle);
    show(m_npcName, m_state.npcName);
    show(m_npcRole, m_state.npcRole);
}

void OneShotScreen::showLaunch()
{
    if (!m_launch)
        return;
    m_launch->setEnabled(m_state.canLaunch());
    const QString text =
        m_state.launching ? QStringLiteral("Launching\u2026") : QStringLiteral("Launch one-shot");
    if (m_launch->text() != text) {
        m_launch->setText(text);
        paintButtonIcon(m_launch, ButtonVariant::Filled, m_state.launching ? IconId() : launchIcon(), 16);
    }
    if (m_state.launching)
        m_spinner->setGeometry(space::xl, (m_launch->height() - 14) / 2, 14, 14);
    m_spinner->setVisible(m_state.launching);
}

void OneShotScreen::render()
{
    std::vector<std::pair<QString, const Character*>> offered; // by lower-case name
    if (m_characters && m_characters->state().isLoading()) {
        // Not "no character sheets" before the list has been read; a reload keeps the rows.
        showPartyLoading();
        return;
    }
    if (m_characters && m_characters->state().hasData()) {
        const std::vector<Character>& characters = m_characters->state().data();
        // Nothing reads a summary before the party card is made, a few turns on: the walk
        // over every row waits for it, unless rows are plainly missing, which the workers
        // then start on at once.
        const auto& cache = m_summaries->cache();
        if (!m_partyBody && (cache.busy() || cache.size() >= qsizetype(characters.size())))
            return;
        // In the character list's own order: a cache keeps one order, and the list's page
        // finds them up to date after this. Asked before the card is made, so that workers
        // start on the rows while the page paints.
        if (!m_summaries->cache().update(m_characters.get(), m_characters->deliveries(),
                                         CharacterSummaryStore::listedOrder(characters))) {
            // Many sheets are read on workers; the card keeps the rows it has until they are in.
            showPartyLoading();
            return;
        }
        if (!m_partyBody || m_steps->rowsWait(characters.size())) {
            showPartyLoading();
            return;
        }
        for (const Character& character : characters) {
            if (!character.isNpc && !character.isArchived)
                offered.emplace_back(character.name.toLower(), &character);
        }
    }
    if (!m_partyBody)
        return;
    std::stable_sort(offered.begin(), offered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_offered.clear();
    m_offered.reserve(offered.size());
    for (const auto& [lower, character] : offered) {
        const CharacterRowSummary* summary = m_summaries->cache().find(character->uuid);
        m_offered.push_back(
            {character->uuid,
             OneShotScreenState::partyLabel(character->name, summary ? summary->raceAndClasses : QString()),
             false});
    }
    m_steps->tablesShow();
    showParty();
}

void OneShotScreen::showPartyLoading()
{
    if (m_partyBody && m_offered.empty())
        m_partyBody->setCurrentIndex(kPartyLoading);
}

void OneShotScreen::showParty()
{
    if (!m_party)
        return;
    std::vector<PartyEntry> entries = m_offered;
    for (PartyEntry& entry : entries)
        entry.ticked = m_state.selected.contains(entry.uuid);
    m_party->apply(entries);
    m_partyBody->setCurrentIndex(entries.empty() ? kPartyNone : kPartyList);
    m_partyView->refitHeight();
}

void OneShotScreen::toggleMember(const QString& uuid)
{
    if (uuid.isEmpty())
        return;
    if (m_state.selected.contains(uuid))
        m_state.selected.removeAll(uuid);
    else
        m_state.selected.append(uuid);
    showParty();
}

void OneShotScreen::launch()
{
    if (!m_state.canLaunch())
        return;
    m_state.launching = true;
    showLaunch();
    // The button shows its spinner before the writes take the interface thread.
    QTimer::singleShot(0, this, &OneShotScreen::finishLaunch);
}

void OneShotScreen::finishLaunch()
{
    QString campaign;
    AppDatabase& db = container().read(databaseProvider).get();
    std::vector<Character> characters;
    if (m_characters && m_characters->state().hasData())
        characters = m_characters->state().data();
    // A failed step leaves what was written and says nothing: the user sees no hub and may
    // launch again.
    const bool done =
        runWrite(this, WriteFailure::nothing(), [&] { campaign = m_state.launch(db, characters); });
    QPointer<OneShotScreen> self(this);
    if (done)
        go(QStringLiteral("/campaigns/") + QString::fromUtf8(QUrl::toPercentEncoding(campaign)));
    if (!self)
        return;
    m_state.launching = false;
    showLaunch();
}

} // namespace rurevuru

#include "moc_one_shot_screen.cpp"

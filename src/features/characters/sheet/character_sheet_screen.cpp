#include "features/characters/sheet/character_sheet_screen.h"

#include "data/sheet/sheet_images.h"
#include "data/store/characters.h"
#include "data/store/pins.h"
#include "data/store/social.h"
#include "features/characters/sheet/dialogs/arrange_sections_dialog.h"
#include "features/characters/sheet/dialogs/sheet_dialogs.h"
#include "features/characters/sheet/edit/edit_floating_bar.h"
#include "features/characters/sheet/edit/sheet_edit_body.h"
#include "features/characters/sheet/play/play_panel.h"
#include "features/characters/sheet/print/print_character_sheet.h"
#include "features/characters/sheet/sheet_header.h"
#include "features/characters/sheet/sheet_images_section.h"
#include "features/characters/sheet/sheet_sharing_section.h"
#include "features/characters/sheet/view/check_row.h"
#include "features/characters/sheet/view/sheet_view_body.h"
#include "platform/dev_log.h"
#include "platform/timer_source.h"
#include "state/character_providers.h"
#include "state/object_value.h"
#include "state/platform.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/shell_providers.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/write_failure.h"
#include "widgets/app_button.h"
#include "widgets/overlay_host.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/tab_chain.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rurevuru {
namespace {

constexpr std::chrono::milliseconds kJumpFrame{16};

// The sheet's shortcuts take the Control key itself, never the command key.
#ifdef Q_OS_MACOS
constexpr Qt::KeyboardModifier kControl = Qt::MetaModifier;
#else
constexpr Qt::KeyboardModifier kControl = Qt::ControlModifier;
#endif

// A write made as the page or the window goes away: nobody is left to read a snack bar.
WriteFailure savedOnLeaving(StateContainer& container)
{
    return WriteFailure::devLog(container.read(sessionSeamsProvider).log(),
                                QStringLiteral("The character sheet could not be saved"));
}

// Drops a body taken off the page a direct child a turn, then the body itself.
void dropPart(const QPointer<QWidget>& going)
{
    if (!going)
        return;
    const QList<QWidget*> parts = going->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (parts.isEmpty()) {
        going->deleteLater();
        return;
    }
    delete parts.first();
    QTimer::singleShot(0, going, [going] { dropPart(going); });
}

bool focusInLayer()
{
    for (QWidget* each = QApplication::focusWidget(); each != nullptr; each = each->parentWidget()) {
        if (qobject_cast<OverlayLayer*>(each) != nullptr)
            return true;
    }
    return false;
}

QWidget* gap(int height)
{
    auto* spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}

} // namespace

CharacterSheetScreen::CharacterSheetScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_uuid(params().uuid.value_or(QString())),
      m_frame(new QWidget)
{
    setObjectName(QStringLiteral("CharacterSheetScreen"));
    setFocusPolicy(Qt::StrongFocus);
    // Made, filled, styled and laid out in the click's turn, the first view took more than a
    // frame: made out of sight, it is filled, styled, laid out and its texts shaped in turns of
    // its own while the page before stays. The rest comes a part a turn once it has painted.
    openInStepsLaidOut();
    TimerSource& timers = container.read(sessionSeamsProvider).timers();
    m_saveTimer = timers.oneShot();
    m_jumpTimer = timers.periodic();

    m_stateView = new AsyncStateView(m_frame, this);
    // What stands in for the page (an error, a missing or unreadable sheet) sits in the centre.
    m_stateView->errorLabel()->setAlignment(Qt::AlignCenter);
    m_stateView->errorLabel()->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stateView);
    m_frame->installEventFilter(this);

    follow();
    const auto pagePending = [this] {
        m_pagePending = true;
        requestRender();
    };
    m_playMode.follow(container, playModeProvider, this, pagePending);
    m_order.follow(container, sheetLayoutOrderProvider, this, pagePending);
    m_pins.follow(container, pinsProvider, this, [this] { requestRender(); });
    m_sharedItems.follow(container, sharedItemsProvider, this, [this] {
        m_sharesPending = true;
        requestRender();
    });
    renderNow();
}

CharacterSheetScreen::~CharacterSheetScreen()
{
    m_jumpTimer->stop();
    flushPendingSave(savedOnLeaving(container()));
}

void CharacterSheetScreen::follow()
{
    m_characterValue.follow(container(), characterProvider(m_uuid), this, [this] { requestRender(); });
}

void CharacterSheetScreen::render()
{
    // Filled in the click's turn, the first view took most of it.
    if (m_holdFirstView) {
        if (!isVisible())
            return;
        m_holdFirstView = false;
    }
    const bool page = std::exchange(m_pagePending, false);
    const bool shares = std::exchange(m_sharesPending, false);
    onCharacter();
    if (page)
        refreshPage();
    if (shares && m_sharing != nullptr && m_sharedItems->state().latest())
        m_sharing->setShares(shareEntries());
}

void CharacterSheetScreen::onCharacter()
{
    const AsyncState<std::optional<Character>>& state = m_characterValue->state();
    if (state.hasError()) {
        showMessage(state.error(), &AppTokens::destructive);
        return;
    }
    if (!state.latest()) {
        m_stateView->showLoading();
        return;
    }
    const std::optional<Character>& record = *state.latest();
    if (!record) {
        m_character.reset();
        m_stateView->showNotFound(QStringLiteral("Character not found"));
        return;
    }
    using Beside = AsyncStateView::Beside;
    const std::optional<QString> stale =
        m_stateView->besideReady({Beside::of(m_pins->state()), Beside::of(m_sharedItems->state())});
    if (!stale)
        return;
    m_character = *record;
    if (!m_hasSheet) {
        try {
            m_sheet = SheetData::decode(record->sheetJson);
        } catch (const std::exception& e) {
            // Nothing is shown or written from a sheet that could not be read.
            showUnreadable(QStringLiteral("Could not read this character sheet: ") +
                           QString::fromUtf8(e.what()));
            m_stateView->showBody(*stale);
            return;
        }
        m_hasSheet = true;
        if (m_unreadable != nullptr)
            m_unreadable->hide();
        const bool fresh = m_scroll == nullptr;
        buildPage();
        m_scroll->show();
        // Set before the bodies are placed: the play panel waits for the first paint.
        if (fresh)
            m_opening = true;
        placeBodies();
        if (fresh)
            openInParts();
        refreshPage();
        if (fresh)
            chainFocus(m_content);
    } else {
        refreshHeader();
    }
    m_stateView->showBody(*stale);
}

void CharacterSheetScreen::showMessage(const QString& text, TokenRef color)
{
    m_stateView->errorLabel()->setColorToken(color);
    m_stateView->showError(text);
}

void CharacterSheetScreen::showUnreadable(const QString& text)
{
    if (m_unreadable == nullptr) {
        m_unreadable = new QWidget(m_frame);
        m_unreadable->setObjectName(QStringLiteral("sheetUnreadable"));
        auto* column = new QVBoxLayout(m_unreadable);
        column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
        column->setSpacing(space::xl);
        column->addStretch(1);
        m_unreadableText = new TextLabel(QString(), TextRole::BodyMedium);
        m_unreadableText->setObjectName(QStringLiteral("sheetUnreadableText"));
        m_unreadableText->setColorToken(&AppTokens::destructive);
        m_unreadableText->setAlignment(Qt::AlignCenter);
        m_unreadableText->setWordWrap(true);
        column->addWidget(m_unreadableText);
        // The header's way back to the list, so the error is never a dead end.
        m_unreadableBack = appButton(
            QString(),
            {.icon = IconId("arrow-left"), .iconSize = 16, .name = QStringLiteral("sheetUnreadableBack")});
        connect(m_unreadableBack, &QPushButton::clicked, this, [this] { onMenu(QStringLiteral("all")); });
        column->addWidget(m_unreadableBack, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    m_unreadableText->setText(text);
    const bool npc = m_character && m_character->isNpc;
    m_unreadableBack->setText(npc ? QStringLiteral("All NPCs") : QStringLiteral("All characters"));
    if (m_scroll != nullptr)
        m_scroll->hide();
    if (m_floatingBar != nullptr)
        m_floatingBar->hide();
    m_unreadable->setGeometry(m_frame->rect());
    m_unreadable->show();
    m_unreadable->raise();
}

void CharacterSheetScreen::buildPage()
{
    if (m_scroll != nullptr)
        return;
    m_scroll = new QScrollArea(m_frame);
    m_scroll->setObjectName(QStringLiteral("sheetScroll"));
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("sheetContent"));
    // A part joining below repaints only what it uncovers, not the page above it.
    m_content->setAttribute(Qt::WA_StaticContents);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setSpacing(0);
    m_contentColumn->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    // Put in while it is empty: a scroll area given a filled widget measures and styles it at
    // once, which the page's first layout does again anyway.
    m_scroll->setWidget(m_content);

    SheetHeaderCallbacks callbacks;
    callbacks.onJump = [this](const QString& id) { jumpTo(id); };
    callbacks.onFavorite = [this] {
        if (m_character) {
            const Character record = *m_character;
            runWrite(this, WriteFailure::snackBar(), [this, &record] {
                store::toggleFavorite(container().read(databaseProvider).get(), record);
            });
        }
    };
    callbacks.onPin = [this] {
        runWrite(this, WriteFailure::snackBar(), [this] {
            store::togglePin(container().read(databaseProvider).get(), QStringLiteral("character"), m_uuid);
        });
    };
    callbacks.onMenu = [this](const QString& id) { onMenu(id); };
    callbacks.onActions = [this] { showActionsFlow(); };
    callbacks.onArrange = [this] { arrangeSections(); };
    callbacks.onSave = [this] { saveEdit(); };
    callbacks.onCancel = [this] { cancelEdit(); };
    m_header = new SheetHeader(std::move(callbacks));
    m_contentColumn->addWidget(m_header);
    m_contentColumn->addWidget(gap(16));
    m_bodyColumn = new QVBoxLayout;
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->setSpacing(0);
    m_contentColumn->addLayout(m_bodyColumn);
    m_contentColumn->addStretch(1);
    // The content, as tall as the view at least, fills the background: the view filling it
    // too drew the page's whole background twice at every repaint of the window.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setGeometry(m_frame->rect());
}

void CharacterSheetScreen::makeImages()
{
    const Platform& platform = container().read(platformProvider);
    m_images = new SheetImagesSection(m_sheet,
                                      {container().read(fileDialogsProvider).get(), platform.uuids(),
                                       sheetImages::folderOf(platform.folder())},
                                      [this] { queueSave(); });
    m_images->setObjectName(QStringLiteral("sheetImages"));
    // Above the stretch that closes the column.
    m_contentColumn->insertWidget(m_contentColumn->count() - 1, m_images);
    m_images->refresh();
}

void CharacterSheetScreen::makeSharing()
{
    m_sharing = new SheetSharingSection([this] { shareSheet(); },
                                        [this](const SheetShareEntry& entry) { removeAccess(entry); });
    m_sharing->setObjectName(QStringLiteral("sheetSharing"));
    // The shares follow their own list, not the sheet, so sheet refreshes leave them be.
    m_sharing->setShares(shareEntries());
    m_sharingGap = gap(16);
    m_contentColumn->insertWidget(m_contentColumn->count() - 1, m_sharingGap);
    m_contentColumn->insertWidget(m_contentColumn->count() - 1, m_sharing);
}

void CharacterSheetScreen::makeFloatingBar()
{
    if (m_floatingBar != nullptr)
        return;
    m_floatingBar = new EditFloatingBar([this] { saveEdit(); }, [this] { cancelEdit(); }, m_frame);
    m_floatingBar->hide();
}

QWidget* CharacterSheetScreen::editBody() const
{
    return m_editBody;
}

bool CharacterSheetScreen::makeNextPart()
{
    if (!m_holdFirstView)
        return false;
    m_holdFirstView = false;
    render();
    return true;
}

bool CharacterSheetScreen::opening() const
{
    // A page made out of sight makes the rest once it first paints.
    return m_opening && isVisible();
}

// The first turn makes the top of what the window shows, the header. The play panel and the
// sections come once that has painted, a part a turn, top down: the panel and the first two
// sections in that turn as well kept it at twice a turn's share, all of it several frames.
void CharacterSheetScreen::openInParts()
{
    // The parts still to come make the page taller than any window: the bar is there from the
    // first frame, so their coming never narrows what is on screen.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content->installEventFilter(this);
    // Whatever the user reaches first, by scrolling or by Tab, is there when reached.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { finishOpening(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && m_content->isAncestorOf(now))
            finishOpening();
    });
}

// A switch of mode makes the new body as an opening makes the page: its first view in the
// switch's turn, the rest a part a turn once that has painted. The page keeps its height
// meanwhile, so that the scroll position stays where the user was.
void CharacterSheetScreen::switchInParts()
{
    if (!m_switching)
        m_content->setMinimumHeight(m_content->height());
    m_switching = true;
    // Tab goes from the header into the new body, whatever was made before it.
    m_lastFocusable = chainTabStops(nullptr, m_header);
    // A switch back before the last one was whole goes on with the steps under way.
    if (m_opening)
        return;
    m_opening = true;
    openInParts();
}

// Each part is made hidden in one turn, styled in the next, its texts measured in the one
// after, and shown, which lays it out, in the one after that: the skills alone in two turns
// still took twice a turn's share on this machine's real window.
bool CharacterSheetScreen::makePart()
{
    if (m_partMade) {
        if (m_viewBody != nullptr) {
            const QList<QWidget*> pieces = m_viewBody->makeMorePieces();
            for (QWidget* piece : pieces)
                chainFocus(piece);
            if (!pieces.isEmpty())
                return true;
        }
        // Styled in one turn (the part asks for it as it is made) and its texts measured in
        // the next: both in one turn took up to 7 ms for a section.
        if (QWidget* part = std::exchange(m_partToStyle, nullptr)) {
            part->ensurePolished();
            m_partToMeasure = part;
            return true;
        }
        if (QWidget* part = std::exchange(m_partToMeasure, nullptr)) {
            measureHidden(part);
            return true;
        }
        if (!m_piecesToStyle.isEmpty()) {
            for (const QPointer<QWidget>& piece : std::exchange(m_piecesToStyle, {})) {
                if (piece) {
                    piece->ensurePolished();
                    m_piecesToMeasure.append(piece);
                }
            }
            return true;
        }
        if (!m_piecesToMeasure.isEmpty()) {
            for (const QPointer<QWidget>& piece : std::exchange(m_piecesToMeasure, {})) {
                if (piece)
                    measureHidden(piece);
            }
            return true;
        }
        // A form's pieces each in a turn of their own, styled in the turn after.
        if (m_editBody != nullptr) {
            const QList<QWidget*> pieces = m_editBody->makeMorePieces();
            for (QWidget* piece : pieces) {
                chainFocus(piece);
                m_piecesToStyle.append(piece);
            }
            if (!pieces.isEmpty())
                return true;
        }
        m_partMade = false;
        if (m_viewBody != nullptr)
            m_viewBody->showMade();
        if (m_editBody != nullptr)
            m_editBody->showMade();
        for (QWidget* part : {static_cast<QWidget*>(m_playPanel), m_playGap, static_cast<QWidget*>(m_images),
                              m_sharingGap, static_cast<QWidget*>(m_sharing)}) {
            if (part != nullptr)
                part->show();
        }
        return true;
    }
    if (!m_marksShaped) {
        // The interface face has no proficiency marks: their first measure loads the faces
        // that have them, which took half a turn on top of styling the first section of marks.
        m_marksShaped = true;
        shapeCheckMarks();
        return true;
    }
    m_partMade = true;
    if (m_playPanel == nullptr && m_viewBody != nullptr) {
        makePlayPanel();
        // Shown in a later turn, with the other parts.
        m_playPanel->hide();
        m_playGap->hide();
        chainFocus(m_playPanel);
        m_partToStyle = m_playPanel;
        return true;
    }
    if (m_viewBody != nullptr && !m_viewBody->complete()) {
        if (QWidget* slot = m_viewBody->makeNext()) {
            chainFocus(slot);
            m_partToStyle = slot;
        }
        return true;
    }
    if (m_editBody != nullptr && !m_editBody->complete()) {
        if (QWidget* form = m_editBody->makeNext()) {
            chainFocus(form);
            m_partToStyle = form;
        }
        return true;
    }
    if (m_images == nullptr) {
        makeImages();
        chainFocus(m_images);
        m_partToStyle = m_images;
        return true;
    }
    if (m_sharing == nullptr) {
        makeSharing();
        chainFocus(m_sharing);
        m_partToStyle = m_sharing;
        return true;
    }
    m_partMade = false;
    return false;
}

void CharacterSheetScreen::measureHidden(QWidget* part)
{
    if (auto* label = qobject_cast<TextLabel*>(part))
        label->sizeHint();
    // Measuring a text shapes it, and each text keeps its measure: the turn that shows the
    // part then only places it.
    for (TextLabel* label : part->findChildren<TextLabel*>())
        label->sizeHint();
}

void CharacterSheetScreen::makeMore()
{
    if (!m_opening)
        return;
    if (!makePart()) {
        closeOpening();
        return;
    }
    QTimer::singleShot(0, this, &CharacterSheetScreen::makeMore);
}

void CharacterSheetScreen::finishOpening()
{
    if (!m_opening)
        return;
    while (makePart()) {
    }
    closeOpening();
}

void CharacterSheetScreen::closeOpening()
{
    m_opening = false;
    if (std::exchange(m_switching, false)) {
        // Made before the new body, they still come after it.
        chainFocus(m_images);
        chainFocus(m_sharing);
        m_content->setMinimumHeight(0);
    }
    m_lastFocusable = nullptr;
    for (const QPointer<QWidget>& going : std::exchange(m_retired, {}))
        dropLater(going);
    // Whole now: scrolling and every focus change in the program no longer need a look.
    disconnect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, nullptr);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    m_content->removeEventFilter(this);
    settlePageScrollBar(m_scroll);
}

void CharacterSheetScreen::dropLater(const QPointer<QWidget>& going)
{
    m_going.removeAll(QPointer<QWidget>());
    if (!going)
        return;
    m_going.append(going);
    QTimer::singleShot(0, going, [going] { dropPart(going); });
}

bool CharacterSheetScreen::retiring() const
{
    return !m_retired.isEmpty() ||
           std::any_of(m_going.cbegin(), m_going.cend(),
                       [](const QPointer<QWidget>& going) { return !going.isNull(); });
}

void CharacterSheetScreen::chainFocus(QWidget* made)
{
    // Widgets made later join the end of the window's focus chain: Tab still goes on from
    // the last widget of the column made before them.
    m_lastFocusable = chainTabStops(m_lastFocusable, made);
}

// View mode holds the play panel and the view body, edit mode the edit body: each is made
// when its mode begins, in parts when the page is opening or switching, and dropped when it
// ends, the edit body a form a turn.
void CharacterSheetScreen::placeBodies()
{
    // Whatever goes away with the mode hands the focus to the page, so its shortcuts keep working.
    if (m_editing) {
        dropFocusFrom(m_header->menuButton());
    } else {
        for (QPushButton* button : m_header->editButtons())
            dropFocusFrom(button);
        dropFocusFrom(m_floatingBar);
    }
    if (m_editing) {
        dropFocusFrom(m_viewBody);
        dropFocusFrom(m_playPanel);
        // The view's sections go a section a turn: all at once they took most of the switch's
        // turn. The play panel goes at once, with the questions it asked.
        if (m_viewBody != nullptr)
            retire(std::exchange(m_viewBody, nullptr));
        delete m_playPanel;
        delete m_playGap;
        m_playPanel = nullptr;
        m_playGap = nullptr;
        if (m_editBody == nullptr) {
            m_editBody = new SheetEditBody(
                m_sheet, layoutOrder(), [](const QString& id) { return QStringLiteral("section_") + id; },
                [this] { queueSave(); }, [this] { showActionsFlow(); },
                m_opening ? kFirstEditForms : SheetEditBody::kAll);
            m_editBody->setObjectName(QStringLiteral("sheetEditBody"));
            m_bodyColumn->addWidget(m_editBody);
            if (m_opening)
                chainFocus(m_editBody);
        }
    } else {
        dropFocusFrom(m_editBody);
        if (m_editBody != nullptr)
            retire(std::exchange(m_editBody, nullptr));
        if (m_viewBody == nullptr) {
            // Made first, so that Tab reaches it before the sections; an opening page makes
            // it as its first part.
            if (!m_opening)
                makePlayPanel();
            m_viewBody = new SheetViewBody(
                m_sheet, [this] { queueSave(); }, [this] { showActionsFlow(); });
            if (m_opening)
                m_viewBody->holdAfter(kFirstSections);
            m_bodyColumn->addWidget(m_viewBody);
        }
    }
    m_contentColumn->setContentsMargins(kPadding, kPadding, kPadding,
                                        m_editing ? kEditBottomPadding : kPadding);
    if (m_editing)
        makeFloatingBar();
    if (m_floatingBar != nullptr)
        m_floatingBar->setVisible(m_editing);
    placeFloatingBar();
}

// Dropping a whole body, a form and all its fields or every section at once, took most of a turn.
void CharacterSheetScreen::retire(QWidget* body)
{
    m_bodyColumn->removeWidget(body);
    body->hide();
    // Nothing looks it up by name while it goes.
    body->setObjectName(QString());
    // Dropped in the same turns as the new body's parts are made, it made some of them twice
    // as long: it goes once the new body is whole.
    if (m_opening)
        m_retired.append(body);
    else
        dropLater(body);
}

void CharacterSheetScreen::makePlayPanel()
{
    m_playPanel = new PlayPanel(
        m_sheet, container().read(platformProvider).clock(), m_uuid, [this] { queueSave(); },
        [this](const QString& location) { go(location); });
    m_playGap = gap(16);
    // Above the view body.
    m_bodyColumn->insertWidget(0, m_playPanel);
    m_bodyColumn->insertWidget(1, m_playGap);
}

void CharacterSheetScreen::dropFocusFrom(QWidget* widget)
{
    QWidget* focused = QApplication::focusWidget();
    if (widget != nullptr && focused != nullptr && (widget == focused || widget->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
}

void CharacterSheetScreen::refreshHeader()
{
    if (m_header == nullptr || !m_character || !m_hasSheet)
        return;
    m_header->refresh(m_sheet, *m_character, playMode(), m_editing, isPinned(), jumpTargets());
}

void CharacterSheetScreen::refreshPage()
{
    if (!m_hasSheet || m_header == nullptr)
        return;
    refreshHeader();
    if (m_images != nullptr)
        m_images->refresh();
    // The menu's level up, the dialogs and the bodies all change the working copy behind the
    // panel's back, so every rebuild shows its values again.
    if (m_playPanel != nullptr)
        m_playPanel->refresh();
    if (m_viewBody != nullptr) {
        QSet<QString> hidden;
        if (playMode()) {
            for (const QString& id : playHiddenSections())
                hidden.insert(id);
        }
        m_viewBody->place(layoutOrder(), hidden);
    }
}

QStringList CharacterSheetScreen::layoutOrder() const
{
    return m_order->get();
}

bool CharacterSheetScreen::playMode() const
{
    return m_playMode->get();
}

bool CharacterSheetScreen::isPinned() const
{
    const std::optional<std::vector<EntityPin>>& pins = m_pins->state().latest();
    return pins && isCharacterPinned(*pins, m_uuid);
}

QStringList CharacterSheetScreen::visibleSections() const
{
    return visibleSheetSections(layoutOrder(), playMode(), m_editing);
}

QList<JumpTarget> CharacterSheetScreen::jumpTargets() const
{
    return sheetJumpTargets(layoutOrder(), playMode(), m_editing);
}

QList<SheetShareEntry> CharacterSheetScreen::shareEntries() const
{
    // The page shows its body only once the shares have delivered.
    const std::optional<std::vector<SharedItem>>& shared = m_sharedItems->state().latest();
    return shared ? sheetShareEntries(*shared, m_uuid) : QList<SheetShareEntry>();
}

bool CharacterSheetScreen::hasPendingSave() const
{
    return m_saveTimer->isActive();
}

void CharacterSheetScreen::queueSave()
{
    refreshPage();
    if (m_editing)
        return;
    m_saveTimer->start(kAutosaveDelay, [this] { save(); });
}

bool CharacterSheetScreen::save()
{
    return save(WriteFailure::snackBar());
}

bool CharacterSheetScreen::save(const WriteFailure& onFailure)
{
    if (!m_character || !m_hasSheet)
        return true;
    // A failed write leaves the working copy as it is, so the next save writes it whole.
    // While writes keep failing (an autosave after every change) the user hears of it once.
    const bool saved = runWrite(this, m_saveFailing ? WriteFailure::nothing() : onFailure, [this] {
        store::saveCharacter(container().read(databaseProvider).get(), *m_character, m_sheet);
    });
    m_saveFailing = !saved && (m_saveFailing || onFailure.kind() == WriteFailure::Kind::snackBar);
    return saved;
}

void CharacterSheetScreen::flushPendingSave(const WriteFailure& onFailure)
{
    if (!m_saveTimer->isActive())
        return;
    m_saveTimer->stop();
    save(onFailure);
}

void CharacterSheetScreen::enterEdit()
{
    if (!m_hasSheet || m_editing)
        return;
    finishOpening();
    flushPendingSave(WriteFailure::snackBar());
    m_snapshot = m_sheet.encode();
    m_editing = true;
    switchInParts();
    placeBodies();
    refreshPage();
}

void CharacterSheetScreen::saveEdit()
{
    m_saveTimer->stop();
    if (!save())
        return;
    leaveEdit();
}

void CharacterSheetScreen::cancelEdit()
{
    m_saveTimer->stop();
    if (m_snapshot) {
        // Assigned into the one working copy, so nothing keeps a copy of the discarded edits.
        m_sheet = SheetData::decode(*m_snapshot);
    }
    leaveEdit();
}

void CharacterSheetScreen::leaveEdit()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_snapshot.reset();
    switchInParts();
    placeBodies();
    refreshPage();
}

QWidget* CharacterSheetScreen::targetOf(const QString& id) const
{
    if (id == QLatin1String("play"))
        return m_playPanel;
    if (id == QLatin1String("gallery"))
        return m_images;
    if (id == QLatin1String("sharing"))
        return m_sharing;
    if (m_viewBody != nullptr)
        return m_viewBody->sectionSlot(id);
    if (m_editBody != nullptr)
        return m_editBody->findChild<QWidget*>(QStringLiteral("section_") + id, Qt::FindDirectChildrenOnly);
    return nullptr;
}

void CharacterSheetScreen::jumpTo(const QString& id)
{
    finishOpening();
    QWidget* target = targetOf(id);
    if (target == nullptr || m_scroll == nullptr || !target->isVisibleTo(m_content))
        return;
    m_content->layout()->activate();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int top = target->mapTo(m_content, QPoint(0, 0)).y();
    const int wanted = int(std::lround(top - kJumpAlignment * m_scroll->viewport()->height()));
    m_jumpFrom = bar->value();
    m_jumpTarget = std::clamp(wanted, bar->minimum(), bar->maximum());
    m_jumpStartMs = container().read(platformProvider).clock().wallMillis();
    m_jumpTimer->start(kJumpFrame, [this] { stepJump(); });
}

void CharacterSheetScreen::stepJump()
{
    const std::int64_t elapsed = container().read(platformProvider).clock().wallMillis() - m_jumpStartMs;
    const double t = std::clamp(double(elapsed) / kJumpMs, 0.0, 1.0);
    const double eased = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
    m_scroll->verticalScrollBar()->setValue(
        int(std::lround(m_jumpFrom + (m_jumpTarget - m_jumpFrom) * eased)));
    if (t >= 1.0)
        m_jumpTimer->stop();
}

void CharacterSheetScreen::onMenu(const QString& id)
{
    if (id == QLatin1String("arrange")) {
        arrangeSections();
    } else if (id == QLatin1String("play")) {
        runWrite(this, WriteFailure::snackBar(), [this] { m_playMode->toggle(); });
    } else if (id == QLatin1String("actions")) {
        showActionsFlow();
    } else if (id == QLatin1String("builder")) {
        go(QStringLiteral("/characters/builder"));
    } else if (id == QLatin1String("guild")) {
        go(QStringLiteral("/characters/action-guild"));
    } else if (id == QLatin1String("level")) {
        levelUp();
    } else if (id == QLatin1String("edit")) {
        enterEdit();
    } else if (id == QLatin1String("share")) {
        jumpTo(QStringLiteral("sharing"));
        shareSheet();
    } else if (id == QLatin1String("all")) {
        go(m_character && m_character->isNpc ? QStringLiteral("/npcs") : QStringLiteral("/characters"));
    }
}

void CharacterSheetScreen::arrangeSections()
{
    QPointer<CharacterSheetScreen> self(this);
    openArrangeSectionsDialog(
        this, layoutOrder(),
        [self] {
            if (self)
                runWrite(self, WriteFailure::snackBar(), [&] { self->m_order->reset(); });
        },
        [self](const QStringList& order) {
            if (self)
                runWrite(self, WriteFailure::snackBar(), [&] { self->m_order->setOrder(order); });
        });
}

void CharacterSheetScreen::shareSheet()
{
    QPointer<CharacterSheetScreen> self(this);
    openShareSheetDialog(this, [self, uuid = m_uuid](const QString& identity, const QString& permission) {
        if (!self)
            return;
        const bool queued = runWrite(self, WriteFailure::snackBar(), [&] {
            store::queueShareSheet(self->container().read(databaseProvider).get(), uuid, identity,
                                   permission);
        });
        if (queued && self->isVisible())
            showSnackBar(self, QStringLiteral("Share queued for ") + identity +
                                   QStringLiteral(". It syncs when you are online."));
    });
}

void CharacterSheetScreen::removeAccess(const SheetShareEntry& entry)
{
    QPointer<CharacterSheetScreen> self(this);
    openRemoveAccessDialog(this, entry.sharedWithUsername, [self, uuid = m_uuid, entry] {
        if (self)
            runWrite(self, WriteFailure::snackBar(), [&] {
                store::unshareSheet(self->container().read(databaseProvider).get(), uuid,
                                    entry.sharedWithUuid);
            });
    });
}

void CharacterSheetScreen::levelUp()
{
    if (!m_hasSheet)
        return;
    QPointer<CharacterSheetScreen> self(this);
    openLevelUpDialog(this, sheetMulticlassScores(m_sheet), !m_sheet.classLevels().empty(),
                      [self](bool average, const std::optional<QString>& className) {
                          if (!self || !self->m_hasSheet)
                              return;
                          const Platform& platform = self->container().read(platformProvider);
                          if (self->m_sheet.levelUp(average, className, platform.random(), platform.clock()))
                              self->queueSave();
                      });
}

void CharacterSheetScreen::showActionsFlow()
{
    if (m_hasSheet)
        showActionFlowDialog(this, m_uuid, m_sheet);
}

void CharacterSheetScreen::clearWorkingCopy()
{
    m_jumpTimer->stop();
    flushPendingSave(WriteFailure::snackBar());
    m_hasSheet = false;
    m_sheet = SheetData();
    m_character.reset();
    m_snapshot.reset();
    if (m_editing) {
        // The view body comes back whole: the record it shows arrives in a later turn, after
        // steps would have found nothing of it to make.
        finishOpening();
        m_editing = false;
        if (m_scroll != nullptr)
            placeBodies();
    }
    if (m_scroll != nullptr && m_scroll->isVisible())
        m_scroll->verticalScrollBar()->setValue(0);
}

void CharacterSheetScreen::routeChanged()
{
    const QString uuid = params().uuid.value_or(QString());
    if (uuid == m_uuid)
        return;
    clearWorkingCopy();
    m_uuid = uuid;
    follow();
    renderNow();
}

void CharacterSheetScreen::showEvent(QShowEvent* event)
{
    // Shown without the turns of its opening (a visit overtaken and brought back), the page
    // fills its first view now.
    if (std::exchange(m_holdFirstView, false))
        render();
    RoutePage::showEvent(event);
    if (QWidget* top = window(); top != m_closeWatched) {
        if (m_closeWatched)
            m_closeWatched->removeEventFilter(this);
        m_closeWatched = top;
        top->installEventFilter(this);
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Shown a few turns after the click, the page leaves the keyboard to a layer opened
        // over the window meanwhile (the palette, a dialog).
        if (!focusInLayer())
            setFocus(Qt::OtherFocusReason);
    }
}

void CharacterSheetScreen::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (modifiers == kControl && event->key() == Qt::Key_S) {
        if (m_editing)
            saveEdit();
        else
            save();
        event->accept();
        return;
    }
    if (modifiers == kControl && event->key() == Qt::Key_P) {
        if (m_hasSheet)
            printCharacterSheet(container().read(printingProvider).get(), m_sheet);
        event->accept();
        return;
    }
    RoutePage::keyPressEvent(event);
}

bool CharacterSheetScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A paint while the page is out of sight is its layout made ahead, not its first frame.
    if (watched == m_content && event->type() == QEvent::Paint && isVisible()) {
        // The first view has painted: the rest comes from the next turn on.
        m_content->removeEventFilter(this);
        QTimer::singleShot(0, this, &CharacterSheetScreen::makeMore);
    } else if (watched == m_frame && event->type() == QEvent::Resize) {
        if (m_scroll != nullptr)
            m_scroll->setGeometry(m_frame->rect());
        if (m_unreadable != nullptr)
            m_unreadable->setGeometry(m_frame->rect());
        placeFloatingBar();
    } else if (watched == m_closeWatched && event->type() == QEvent::Close) {
        flushPendingSave(savedOnLeaving(container()));
    }
    return RoutePage::eventFilter(watched, event);
}

void CharacterSheetScreen::placeFloatingBar()
{
    if (m_floatingBar == nullptr)
        return;
    const int shadow = EditFloatingBar::kShadow;
    const int height = m_floatingBar->sizeHint().height();
    const QRect frame = m_frame->rect();
    m_floatingBar->setGeometry(frame.left() + kPadding - shadow, frame.bottom() + 1 - 12 - height + shadow,
                               frame.width() - 2 * kPadding + 2 * shadow, height);
    m_floatingBar->raise();
}

} // namespace rurevuru

#include "moc_character_sheet_screen.cpp"

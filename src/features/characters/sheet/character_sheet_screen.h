#pragma once

#include "data/sheet/sheet_data.h"
#include "data/store/models.h"
#include "features/characters/sheet/sheet_screen_model.h"
#include "state/preference_controllers.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "theme/app_tokens.h"
#include "ui/route_page.h"

#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class AsyncStateView;
class ControllerTimer;
class EditFloatingBar;
class PlayPanel;
class SheetEditBody;
class SheetHeader;
class SheetImagesSection;
class SheetSharingSection;
class SheetViewBody;
class TextLabel;
class WriteFailure;

// The page of one character sheet. It decodes the stored sheet once into its working copy,
// which every part of the page changes in place; in view mode a change is written 400 ms
// after the last one, in edit mode only by "Save changes" or Ctrl+S, and "Cancel" goes back
// to the sheet as it was when editing began. Later deliveries of the record change the
// record only. A change still waiting for its write is written at once when the page goes
// away, when the window closes, when editing begins and when another character is shown.
class CharacterSheetScreen : public RoutePage
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kAutosaveDelay{400};
    static constexpr int kJumpMs = 220;
    static constexpr double kJumpAlignment = 0.08;
    static constexpr int kPadding = 16;
    static constexpr int kEditBottomPadding = 88;
    // The sections of the view made in the opening turn: none, the header fills that turn.
    // The play panel, the sections, the images and the sharing come in later turns, each made
    // in one and shown in the next.
    static constexpr int kFirstSections = 0;
    // The forms of edit mode made in the turn that begins it: none, as the view's sections;
    // the two at the top alone took twice a turn's share.
    static constexpr int kFirstEditForms = 0;

    CharacterSheetScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~CharacterSheetScreen() override;

    // The change callback of view mode: shows the change, then writes it 400 ms after the
    // last change of a burst. In edit mode it only shows the change.
    void queueSave();
    // Writes the working copy now; false when the write failed.
    bool save();
    void enterEdit();
    // Writes and leaves edit mode; stays in edit mode when the write fails.
    void saveEdit();
    void cancelEdit();
    // Scrolls a jump target into view; a target not on the page does nothing.
    void jumpTo(const QString& id);
    void onMenu(const QString& id);

    // The dialogs of the sheet (arrange, share, level up, the action flow).
    void arrangeSections();
    void shareSheet();
    // Asks before removing the player's access to this sheet.
    void removeAccess(const SheetShareEntry& entry);
    void levelUp();
    void showActionsFlow();

    bool isEditing() const { return m_editing; }
    bool hasSheet() const { return m_hasSheet; }
    SheetData& sheet() { return m_sheet; }
    const std::optional<Character>& character() const { return m_character; }
    bool isPinned() const;
    QStringList visibleSections() const;
    QList<JumpTarget> jumpTargets() const;
    QList<SheetShareEntry> shareEntries() const;
    bool hasPendingSave() const;

    AsyncStateView* stateView() const { return m_stateView; }
    QScrollArea* scrollArea() const { return m_scroll; }
    SheetHeader* header() const { return m_header; }
    SheetViewBody* viewBody() const { return m_viewBody; }
    PlayPanel* playPanel() const { return m_playPanel; }
    QWidget* editBody() const;
    EditFloatingBar* floatingBar() const { return m_floatingBar; }

    // Out of sight, fills the page's first view in a turn of its own after the click's.
    bool makeNextPart() override;
    // Whether parts of the page opened last are still to be made in the coming turns.
    bool opening() const override;
    // Makes every part still to come now.
    void finishOpening();
    // Whether a body taken off the page by a switch of mode is still going, a part a turn.
    bool retiring() const;

protected:
    void render() override;
    void routeChanged() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void onCharacter();
    void showMessage(const QString& text, TokenRef color);
    // A record whose sheet cannot be read: its error and the way back to the list.
    void showUnreadable(const QString& text);
    void buildPage();
    void makeImages();
    void makeSharing();
    void makeFloatingBar();
    void makePlayPanel();
    void measureHidden(QWidget* part);
    void openInParts();
    void switchInParts();
    // Takes a body off the page and drops it a part a turn.
    void retire(QWidget* body);
    void dropLater(const QPointer<QWidget>& going);
    // Makes the next part still to come; false when none is.
    bool makePart();
    void makeMore();
    void closeOpening();
    // Puts the focusable widgets of a part made later after those made before it in Tab order.
    void chainFocus(QWidget* made);
    void refreshHeader();
    void refreshPage();
    void placeBodies();
    void leaveEdit();
    bool save(const WriteFailure& onFailure);
    void flushPendingSave(const WriteFailure& onFailure);
    void clearWorkingCopy();
    void dropFocusFrom(QWidget* widget);
    QWidget* targetOf(const QString& id) const;
    void stepJump();
    void placeFloatingBar();
    QStringList layoutOrder() const;
    bool playMode() const;

    QString m_uuid;
    SheetData m_sheet; // the one working copy, replaced only by assignment
    bool m_hasSheet = false;
    std::optional<Character> m_character;
    bool m_editing = false;
    std::optional<QString> m_snapshot;
    std::unique_ptr<ControllerTimer> m_saveTimer;
    std::unique_ptr<ControllerTimer> m_jumpTimer;
    std::int64_t m_jumpStartMs = 0;
    int m_jumpFrom = 0;
    int m_jumpTarget = 0;
    bool m_shownOnce = false;
    // The first view waits, out of sight, for the turn its stack gives it (makeNextPart).
    bool m_holdFirstView = true;
    bool m_opening = false;
    // The parts to come are those of a new mode's body.
    bool m_switching = false;
    // A part was made hidden in the last steps and shows in the next.
    bool m_partMade = false;
    // The proficiency marks' faces are loaded: the first measure of the marks loads them.
    bool m_marksShaped = false;
    // The part made last, to style, still hidden, in the turn after, and to measure in the next.
    QPointer<QWidget> m_partToStyle;
    QPointer<QWidget> m_partToMeasure;
    // The pieces of a form made in pieces, made last, to style in the turn after and measure in
    // the next.
    QList<QPointer<QWidget>> m_piecesToStyle;
    QList<QPointer<QWidget>> m_piecesToMeasure;
    // Bodies taken off the page while the new one is made: they go once it is whole.
    QList<QPointer<QWidget>> m_retired;
    // Bodies going, a part a turn.
    QList<QPointer<QWidget>> m_going;
    QPointer<QWidget> m_lastFocusable;
    // What the next render brings up to date besides the record and the header.
    bool m_pagePending = false;
    bool m_sharesPending = false;
    // The last write failed and the user was told; later failures stay quiet until one succeeds.
    bool m_saveFailing = false;
    QPointer<QWidget> m_closeWatched;

    WatchMember<StreamValue<std::optional<Character>>> m_characterValue;
    WatchMember<PlayModeController> m_playMode;
    WatchMember<SheetLayoutOrderController> m_order;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;
    WatchMember<StreamValue<std::vector<SharedItem>>> m_sharedItems;

    AsyncStateView* m_stateView;
    QWidget* m_frame;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_unreadable = nullptr;
    TextLabel* m_unreadableText = nullptr;
    QPushButton* m_unreadableBack = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;
    SheetHeader* m_header = nullptr;
    PlayPanel* m_playPanel = nullptr;
    QWidget* m_playGap = nullptr;
    SheetViewBody* m_viewBody = nullptr;
    SheetEditBody* m_editBody = nullptr;
    SheetImagesSection* m_images = nullptr;
    SheetSharingSection* m_sharing = nullptr;
    QWidget* m_sharingGap = nullptr;
    EditFloatingBar* m_floatingBar = nullptr;
};

} // namespace rurevuru

#pragma once

#include "data/sync/waiting_changes.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class OverlayLayer;
class StateContainer;
class TextLabel;
class AppBadge;
template <typename T> class LiveQuery;

// One change in the list of what waits: its record's name and kind and, for one kept on
// this device, why.
class WaitingChangeRow : public QWidget
{
    Q_OBJECT

public:
    explicit WaitingChangeRow(QWidget* parent = nullptr);
    void setChange(const WaitingChange& change);

    QString title() const;
    QString kind() const;
    QString reason() const;

    // What the row reads: the record's name, or what it is when it has none; its kind;
    // why it is kept on this device.
    static QString titleOf(const RecordOfRow& record);
    static QString kindOf(const RecordOfRow& record);
    static QString reasonOf(const HeldBack& held);
    static QString lastRefusalOf(const QString& reason);

private:
    TextLabel* m_title;
    AppBadge* m_kind;
    TextLabel* m_reason;
};

// What the sync status opens: whether the server is reached, the changes kept on this
// device (refused by the server, or too large to send) with why and "Send again", and the
// changes waiting for the next sync. Follows the outbox while it is open.
class SyncStatusPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 380;
    static constexpr int kRadius = 10;
    // Waiting rows listed by name; the rest are counted.
    static constexpr int kListed = 50;

    explicit SyncStatusPanel(StateContainer& container, QWidget* parent = nullptr);
    ~SyncStatusPanel() override;

    // The height that shows every row without scrolling.
    int contentHeight() const;
    QPushButton* sendAgainButton() const { return m_sendAgain; }
    // The rows shown, kept on this device first.
    QList<WaitingChangeRow*> heldRows() const;
    QList<WaitingChangeRow*> waitingRows() const;

signals:
    // The rows changed: the panel's height may have too.
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void apply(const WaitingChanges& changes);
    void showFailure(const QString& message);
    void refreshStatus();
    void sendAgain();

    StateContainer& m_container;
    TextLabel* m_status = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_heldSection = nullptr;
    QVBoxLayout* m_heldList = nullptr;
    QPushButton* m_sendAgain = nullptr;
    QWidget* m_waitingSection = nullptr;
    QVBoxLayout* m_waitingList = nullptr;
    TextLabel* m_more = nullptr;
    TextLabel* m_empty = nullptr;
    std::unique_ptr<KeyedRowList<WaitingChange, WaitingChangeRow>> m_held;
    std::unique_ptr<KeyedRowList<WaitingChange, WaitingChangeRow>> m_waiting;
    std::unique_ptr<LiveQuery<WaitingChanges>> m_query;
};

// Opens the panel under `anchor` (the online pill, or the top bar's "More" button where the
// bar has no room for the pill), its right edge under the anchor's; the layer closes with
// the anchor.
OverlayLayer* openSyncStatusPanel(StateContainer& container, QWidget* anchor);

} // namespace rurevuru

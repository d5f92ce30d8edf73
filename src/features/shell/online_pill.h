#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>

namespace rurevuru {

class OverlayLayer;
class StateContainer;
class SyncStatusPanel;

// The sync status of the top bar: online or offline and the changes waiting in the outbox,
// with a tooltip that says it in words. Follows the connectivity flag and the outbox count.
// A click (or Enter, Space) opens what waits: the changes kept on this device and why, and
// those the next sync sends (SyncStatusPanel); again, or Escape, closes it.
class OnlinePill : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 28;

    explicit OnlinePill(StateContainer& container, QWidget* parent = nullptr);
    ~OnlinePill() override;

    bool online() const { return m_online; }
    int pending() const { return m_pending; }
    QString label() const { return m_label; }
    // The panel while it is open.
    SyncStatusPanel* panel() const;

    static QString labelFor(bool online, int pending);
    static QString tooltipFor(bool online, int pending);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void togglePanel();
    void closePanel();

    StateContainer& m_container;
    bool m_online = true;
    int m_pending = 0;
    QString m_label;
    QPointer<OverlayLayer> m_overlay;
};

} // namespace rurevuru

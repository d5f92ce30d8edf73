#pragma once

#include <QString>
#include <QWidget>

namespace rurevuru {

class StateContainer;

// The sync status of the top bar: online or offline and the changes waiting in the outbox,
// with a tooltip that says it in words. Follows the connectivity flag and the outbox count.
class OnlinePill : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 28;

    explicit OnlinePill(StateContainer& container, QWidget* parent = nullptr);

    bool online() const { return m_online; }
    int pending() const { return m_pending; }
    QString label() const { return m_label; }

    static QString labelFor(bool online, int pending);
    static QString tooltipFor(bool online, int pending);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    StateContainer& m_container;
    bool m_online = true;
    int m_pending = 0;
    QString m_label;
};

} // namespace rurevuru

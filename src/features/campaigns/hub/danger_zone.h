#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace rurevuru {

// The last card of a campaign's hub: the pointer to ownership transfer and the delete
// button. Delete asks first, in its own dialog; onDelete runs only on "Delete".
class DangerZone : public QWidget
{
    Q_OBJECT

public:
    DangerZone(const QString& campaignName, std::function<void()> onDelete, QWidget* parent = nullptr);

    void setCampaignName(const QString& name) { m_name = name; }
    QPushButton* transferButton() const { return m_transfer; }
    QPushButton* deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void askDelete();

    QString m_name;
    std::function<void()> m_onDelete;
    QPushButton* m_transfer;
    QPushButton* m_delete;
    QWidget* m_outline;
};

} // namespace rurevuru

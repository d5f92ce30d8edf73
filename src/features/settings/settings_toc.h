#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class TocLink;

// The settings sections as a table of contents on a card: one link per section, in order,
// 4 apart, 12 in from the card's edge. The current section's link is highlighted; a click
// goes to "/settings/" + its id (the current one too, which changes nothing).
class SettingsToc : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    explicit SettingsToc(const QString& current, QWidget* parent = nullptr);

    // Highlights the link of this section id (an id that names no section: the account's).
    void setCurrent(const QString& id);
    QString current() const { return m_current; }
    const QList<TocLink*>& links() const { return m_links; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TocLink*> m_links;
    QString m_current;
};

} // namespace rurevuru

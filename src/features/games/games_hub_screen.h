#pragma once

#include <QList>
#include <QWidget>

class QScrollArea;

namespace rurevuru {

class GamesGrid;

// The games hub: a title, an introduction, and each category's games as cards.
class GamesHubScreen : public QWidget
{
    Q_OBJECT

public:
    explicit GamesHubScreen(QWidget* parent = nullptr);

    const QList<GamesGrid*>& grids() const { return m_grids; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* m_scroll;
    QList<GamesGrid*> m_grids;
};

} // namespace rurevuru

#pragma once

#include "ui/music_player.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace rurevuru {

class TextLabel;

// The in-place player of a playlist card: a rounded box of the player's height that shows
// the service's own player once it has loaded. Until then, and for good when the player
// cannot be made or fails to load, it shows a text that opens the link in the browser when
// tapped. The player boots once, soon after the box is made, and is disposed with the box.
class MusicEmbed : public QWidget
{
    Q_OBJECT

public:
    MusicEmbed(MusicPlayerFactory& players, const QString& url, int height, std::function<void()> onOpen,
               QWidget* parent = nullptr);
    ~MusicEmbed() override;

    QString url() const { return m_url; }
    bool isReady() const { return m_ready; }
    bool hasFailed() const { return m_failed; }
    // "Loading player…", "Open player", or empty while the player shows.
    QString placeholderText() const;
    MusicPlayer* player() const { return m_player; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void boot();
    void finish(bool ok);
    void fail();
    void placePlayer();

    MusicPlayerFactory& m_players;
    QString m_url;
    std::function<void()> m_onOpen;
    QPointer<MusicPlayer> m_player;
    bool m_ready = false;
    bool m_failed = false;
    TextLabel* m_placeholder;
};

} // namespace rurevuru

#pragma once

#include "ui/music_player.h"

#include <QList>
#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace rurevuru::test {

// A player that loads nothing: the test ends its load with finish(), and it paints a plain
// stand-in for the service's page.
class FakeMusicPlayer final : public MusicPlayer
{
public:
    QList<QUrl> loads;

    void load(const QUrl& url) override { loads.append(url); }
    void finish(bool ok) { emit loaded(ok); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x1d, 0xb9, 0x54));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, loads.isEmpty() ? QString() : loads.last().toString());
    }
};

// Makes fake players, or none when `available` is false, and keeps a guarded pointer to
// every player it made (null once that player was disposed).
class FakeMusicPlayers final : public MusicPlayerFactory
{
public:
    bool available = true;
    QList<QPointer<FakeMusicPlayer>> made;

    std::unique_ptr<MusicPlayer> create() override
    {
        if (!available)
            return nullptr;
        auto player = std::make_unique<FakeMusicPlayer>();
        made.append(player.get());
        return player;
    }

    int alive() const
    {
        int count = 0;
        for (const auto& player : made)
            count += player ? 1 : 0;
        return count;
    }
};

} // namespace rurevuru::test

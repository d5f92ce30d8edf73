/*
 * Shows a placeholder text at once and starts the real player from the event loop afterwards. The
 * state moves from loading to either ready or failed: boot creates the player and starts the load,
 * finish takes its result, and fail returns the box to a tappable text. The player is a child
 * widget that covers the box and is clipped to the same rounded shape the box paints.
 */
#include "features/campaigns/hub/music/music_embed.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/music_player.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr qreal kRadius = 8;

QPainterPath roundedBox(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, kRadius, kRadius);
    return path;
}

} // namespace

MusicEmbed::MusicEmbed(MusicPlayerFactory& players, const QString& url, int height,
                       std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), m_players(players), m_url(url), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("musicEmbed"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, 0, space::lg, 0);
    m_placeholder = new TextLabel(QStringLiteral("Loading player…"), TextRole::BodyMedium);
    m_placeholder->setObjectName(QStringLiteral("musicEmbedPlaceholder"));
    m_placeholder->setTextFont(roleFont(TypeRole::Strong));
    m_placeholder->setColorToken(&AppTokens::mutedForeground);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_placeholder, 0, Qt::AlignCenter);
    // The card is laid out and shown first; the engine's start-up is the slow part.
    QTimer::singleShot(0, this, &MusicEmbed::boot);
}

MusicEmbed::~MusicEmbed()
{
    // The player goes first, while the box is still whole. After a failure the pointer is null and
    // this does nothing.
    delete m_player;
}

QString MusicEmbed::placeholderText() const
{
    // The label keeps its old text while hidden, so the state decides the answer and not the
    // label.
    return m_ready ? QString() : m_placeholder->text();
}

void MusicEmbed::boot()
{
    std::unique_ptr<MusicPlayer> player;
    try {
        player = m_players.create();
    } catch (...) {
        // A player that cannot be made is the same as no engine: the link still opens.
    }
    // The factory may also return null, which is handled just like an exception from it.
    if (!player) {
        fail();
        return;
    }
    m_player = player.release();
    // From here the box owns the player as its parent, which is why the unique pointer was
    // released.
    m_player->setParent(this);
    m_player->hide();
    // Connected before the load starts, so a result reported during the load call is not missed.
    connect(m_player, &MusicPlayer::loaded, this, &MusicEmbed::finish);
    try {
        m_player->load(QUrl(m_url));
    } catch (...) {
        fail();
    }
}

void MusicEmbed::finish(bool ok)
{
    // Only the first result counts. Later loaded signals, or one that arrives after a failure,
    // change nothing.
    if (m_ready || m_failed || !m_player)
        return;
    if (!ok) {
        fail();
        return;
    }
    m_ready = true;
    m_placeholder->hide();
    unsetCursor();
    placePlayer();
    m_player->show();
}

void MusicEmbed::fail()
{
    // This can run inside the player's own loaded signal, so the player must not be deleted
    // directly. Clearing the pointer afterwards keeps the other methods off it while it waits for
    // deletion.
    if (m_player)
        m_player->deleteLater();
    m_player = nullptr;
    // The load call may report success and then throw, so a ready state is taken back here.
    m_ready = false;
    m_failed = true;
    m_placeholder->setText(QStringLiteral("Open player"));
    m_placeholder->show();
    setCursor(Qt::PointingHandCursor);
}

void MusicEmbed::placePlayer()
{
    if (!m_player)
        return;
    m_player->setGeometry(rect());
    // The player paints its full rectangle, so a mask cuts its corners. It is built from the
    // current size and has to be set again on every resize.
    m_player->setMask(QRegion(roundedBox(QRectF(rect())).toFillPolygon().toPolygon()));
}

void MusicEmbed::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePlayer();
}

void MusicEmbed::paintEvent(QPaintEvent*)
{
    QColor fill = tokensFor(this).muted;
    // The factor scales the theme colour's own alpha: a solid colour ends at 0.55, a
    // half-transparent one at 0.275.
    fill.setAlphaF(fill.alphaF() * 0.55);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedBox(QRectF(rect())), fill);
}

// The link opens on release and only inside the box, so a press can be cancelled by dragging out
// before letting go.
void MusicEmbed::mouseReleaseEvent(QMouseEvent* event)
{
    // While the player shows, the page takes its own clicks.
    if (!m_ready && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onOpen)
        m_onOpen();
    QWidget::mouseReleaseEvent(event);
}

} // namespace rurevuru

#include "moc_music_embed.cpp"

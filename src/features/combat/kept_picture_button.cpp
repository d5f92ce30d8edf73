/*
 * Paints a push button by copying a pixmap, and lets the style draw only when no kept pixmap fits.
 * Each paint asks for the ground, builds a key of the current look and searches the kept pictures
 * with it. The event handlers drop every picture and raise the epoch, which is part of the key,
 * when something changes that the key's other values may not show.
 */
#include "features/combat/kept_picture_button.h"

#include <QDataStream>
#include <QEvent>
#include <QIODevice>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace rurevuru {

KeptPictureButton::KeptPictureButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QByteArray KeptPictureButton::lookKey(const std::optional<Ground>& ground) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << m_epoch << int(option.state) << int(option.features) << option.text << option.rect.size()
        << option.icon.cacheKey() << option.iconSize << option.palette.cacheKey() << font().key()
        << devicePixelRatio() << int(layoutDirection()) << ground.has_value();
    if (ground)
        out << ground->base.rgba() << ground->tint.rgba();
    return key;
}

void KeptPictureButton::paintEvent(QPaintEvent*)
{
    constexpr qsizetype kLooks = 4;
    // Asked on every paint, so a changed ground gives another key without anyone telling the
    // button.
    const std::optional<Ground> ground = m_ground ? m_ground() : std::nullopt;
    const QByteArray key = lookKey(ground);
    auto found = m_pictures.constFind(key);
    if (found == m_pictures.cend()) {
        const qreal ratio = devicePixelRatio();
        // The pixmap is sized in device pixels: a 100 by 30 button at ratio 2 gets 200 by 60,
        // while painting keeps the button's own coordinates.
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QStylePainter painter(&picture, this);
            if (ground) {
                // Laid as the surfaces beneath lay them: the base whole, the tint blended over it.
                painter.fillRect(rect(), ground->base);
                painter.fillRect(rect(), ground->tint);
            }
            QStyleOptionButton option;
            initStyleOption(&option);
            painter.drawControl(QStyle::CE_PushButton, option);
        }
        // A fifth look empties the store before it goes in, so at most four pictures are held.
        if (m_pictures.size() >= kLooks)
            m_pictures.clear();
        found = m_pictures.insert(key, picture);
        ++m_draws;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *found);
}

bool KeptPictureButton::event(QEvent* event)
{
    // A property the style sheet reads (the variant, the size) or the style's own polish.
    if (event->type() == QEvent::DynamicPropertyChange || event->type() == QEvent::Polish) {
        // Done before the base class handles the event, so a repaint it causes already finds the
        // old pictures gone.
        ++m_epoch;
        m_pictures.clear();
    }
    return QPushButton::event(event);
}

void KeptPictureButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        ++m_epoch;
        m_pictures.clear();
        break;
    default:
        break;
    }
    QPushButton::changeEvent(event);
}

} // namespace rurevuru

#include "moc_kept_picture_button.cpp"

#include "features/shell/app_shell_state.h"

#include "data/store/combat.h"
#include "data/store/pin_type.h"
#include "features/search/command_palette.h"
#include "router/location.h"
#include "state/object_value.h"
#include "state/router_state.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "ui/write_failure.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace rurevuru {

namespace {

constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier;

// The modifiers that decide a shortcut; the keypad flag is kept apart so that digits of
// the keypad never match.
Qt::KeyboardModifiers chordOf(const QKeyEvent& event)
{
    return event.modifiers() & kChordModifiers;
}

// How long after the shell is made its palette is made ahead: past the turns of the start
// and the first page, before a person reaches for Ctrl+K.
constexpr int kPaletteAheadMs = 800;

bool isPaletteKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_K && (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

} // namespace

AppShellState::AppShellState(StateContainer& container, QWidget* frame)
    : QObject(frame), m_container(container), m_frame(frame)
{
    qApp->installEventFilter(this);
    m_paletteAhead = std::make_unique<QTimer>();
    m_paletteAhead->setSingleShot(true);
    m_paletteAhead->setInterval(kPaletteAheadMs);
    connect(m_paletteAhead.get(), &QTimer::timeout, this, &AppShellState::preparePalette);
    preparePaletteLater();
}

AppShellState::~AppShellState()
{
    qApp->removeEventFilter(this);
}

void AppShellState::preparePaletteLater()
{
    m_paletteAhead->start();
}

void AppShellState::preparePalette()
{
    if (!m_frame)
        return;
    // Not on screen yet, or shown already: the palette made on demand does.
    if (!m_frame->isVisible()) {
        preparePaletteLater();
        return;
    }
    if (m_paletteOpen)
        return;
    try {
        prepareCommandPalette(m_container, m_frame);
    } catch (const std::exception& e) {
        qWarning() << "The palette could not be made ahead:" << e.what();
    }
}

bool AppShellState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A press the focus widget leaves alone travels up to its parents and passes here again;
    // only its first delivery counts.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr ? watched != focus : !static_cast<QWidget*>(watched)->isWindow())
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    try {
        const bool palette = isPaletteKey(key);
        const bool handled = handleGlobalKey(key);
        const bool table = handleShortcut(key);
        // Every Ctrl/Meta+K press stops here, repeats too: text fields bind it to deleting
        // to the end of the line.
        return palette || handled || table;
    } catch (const std::exception& e) {
        qWarning() << "A shortcut failed:" << e.what();
        return true;
    }
}

bool AppShellState::handleGlobalKey(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (!isPaletteKey(event))
        return false;
    openCommandPalette();
    return true;
}

bool AppShellState::handleShortcut(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || !focusInsideFrame())
        return false;
    const Qt::KeyboardModifiers chord = chordOf(event);
    const int key = event.key();
    if (key == Qt::Key_K && (chord == Qt::ControlModifier || chord == Qt::MetaModifier)) {
        openCommandPalette();
        return true;
    }
    if (chord != Qt::ControlModifier)
        return false;
    if (key == Qt::Key_Comma) {
        go(QStringLiteral("/settings/account"));
        return true;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(event.modifiers() & Qt::KeypadModifier)) {
        openPin(key - Qt::Key_0);
        return true;
    }
    return false;
}

void AppShellState::openPin(int number)
{
    const auto& pins = m_container.read(pinsProvider).state().latest();
    if (!pins || int(pins->size()) < number)
        return;
    const EntityPin pin = (*pins)[std::size_t(number - 1)];
    // The rail opens a pin by its normalised type, so older spellings open from here too.
    const QString type = normalizePinType(pin.entityType);
    const QString id = pathSegment(pin.entityId);
    if (type == QLatin1String("character"))
        go(QStringLiteral("/characters/") + id);
    else if (type == QLatin1String("campaign"))
        go(QStringLiteral("/campaigns/") + id);
    else if (type == QLatin1String("npc"))
        go(QStringLiteral("/npcs/") + id);
    else if (type == QLatin1String("encounter")) {
        runWrite(m_frame, WriteFailure::snackBar(),
                 [&] { store::setActiveEncounter(m_container.read(databaseProvider).get(), pin.entityId); });
        go(QStringLiteral("/combat"));
    } else if (type == QLatin1String("session"))
        go(QStringLiteral("/calendar"));
}

void AppShellState::openCommandPalette()
{
    if (m_paletteOpen || !m_frame)
        return;
    m_paletteOpen = true;
    QPointer<AppShellState> self(this);
    try {
        showCommandPalette(m_container, m_frame, [self] {
            if (!self)
                return;
            self->m_paletteOpen = false;
            // After one made on demand (before the one ahead was made, or in another theme than
            // it), the next is made ahead; nothing when it is kept already.
            self->preparePaletteLater();
        });
    } catch (...) {
        m_paletteOpen = false;
        throw;
    }
}

void AppShellState::closeMobileDrawers()
{
    rurevuru::closeMobileDrawers(m_container);
}

void AppShellState::frameBuilt(const QString& path, bool mobile)
{
    if (m_lastLocation && *m_lastLocation != path)
        scheduleDrawerClose();
    m_lastLocation = path;
    if (m_wasMobile && *m_wasMobile && !mobile)
        scheduleDrawerClose();
    m_wasMobile = mobile;
}

void AppShellState::scheduleDrawerClose()
{
    // Never during a build: the drawers close once it is over, if the shell is still there.
    QTimer::singleShot(0, this, [this] { closeMobileDrawers(); });
}

bool AppShellState::focusInsideFrame() const
{
    QWidget* focus = QApplication::focusWidget();
    return m_frame && focus != nullptr && (focus == m_frame || m_frame->isAncestorOf(focus));
}

void AppShellState::go(const QString& location)
{
    m_container.read(routerProvider).go(location);
}

} // namespace rurevuru

#include "moc_app_shell_state.cpp"

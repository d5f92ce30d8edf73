/*
 * Shows the current option on a button and opens a pop-up list of the options under it. The
 * trigger keeps no choice of its own: it asks the owning select for its text, index and open state
 * whenever it is measured or painted. A click or key press leads to openMenu, which builds the
 * entries and hands the menu two callbacks. Closing runs setOpen(false), and a choice is emitted
 * as changed while the stored value stays as it was, so the new choice shows only once setValue
 * stores it.
 */
#include "widgets/app_select.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/kept_text.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_popup_menu.h"
#include "widgets/rounded_outline.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace rurevuru {

namespace {

// The trigger: current label or placeholder, and a chevron that turns up while open.
class AppSelectTrigger : public QAbstractButton
{
public:
    explicit AppSelectTrigger(AppSelect* owner) : QAbstractButton(owner), m_owner(owner)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A child, so that tests can find the turn and jump it to its end.
        m_turn.setParent(this);
        m_turn.setDuration(150);
        m_turn.setEasingCurve(QEasingCurve::InOutCubic);
        connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
            m_angle = angle.toReal();
            update();
        });
    }

    // Starts from the angle now shown, so a close during the opening turn runs back without a
    // jump: stopped at 90 degrees, the chevron goes from 90 to 0 over the full 150 ms.
    void turnChevron(bool open)
    {
        m_turn.stop();
        m_turn.setStartValue(m_angle);
        m_turn.setEndValue(open ? 180.0 : 0.0);
        m_turn.start();
    }

    // Adds left inset, text, gap, chevron and right inset: a 60.7-pixel label gives 12 + 60 + 8 +
    // 16 + 8 = 104. The painted text box is then 104 - 40 = 64 wide, so the fraction lost by
    // rounding down still fits.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(appFont(14, 400));
        return {12 + int(metrics.horizontalAdvance(m_owner->triggerText())) + 8 + 16 + 8,
                AppSelect::kTriggerHeight};
    }
    QSize minimumSizeHint() const override { return {12 + 16 + 8, AppSelect::kTriggerHeight}; }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        m_hovered = true;
        update();
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        m_hovered = false;
        update();
        QAbstractButton::leaveEvent(event);
    }

    // Return and Enter are accepted here, so they do not travel on to a parent such as a dialog.
    // Space is left to the base class, whose click reaches openMenu through the clicked signal.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_owner->openMenu();
            event->accept();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.5);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = isDarkTheme(this) ? tokens.card : tokens.background;
        if (isEnabled() && (m_hovered || isDown()))
            fill = tokens.accent;
        const bool focused = showsKeyboardFocus(this) || m_owner->isOpen();
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 7.5, 7.5);
        strokeRoundedOutline(painter, rect(), 8, focused ? tokens.ring : tokens.input);

        const bool current = m_owner->currentIndex() >= 0;
        const QFont font = appFont(14, 400);
        const QFontMetricsF metrics(font);
        // The minimum size hint is 36 wide but the fixed parts take 40, so qMax keeps the text
        // width from going negative.
        const QRectF textBox(12, 0, qMax(0, width() - 12 - 8 - 16 - 4), height());
        painter.setFont(font);
        painter.setPen(current ? tokens.foreground : tokens.mutedForeground);
        drawTextKept(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     elidedKept(font, m_owner->triggerText(), textBox.width()));

        const QRectF chevron(width() - 8 - 16, (height() - 16) / 2.0, 16, 16);
        painter.save();
        // Moving the origin to the chevron's centre makes the rotation turn it in place.
        painter.translate(chevron.center());
        painter.rotate(m_angle);
        Icons::paint(painter, QRectF(-8, -8, 16, 16), IconId(IconName::chevronDown), tokens.mutedForeground,
                     16);
        painter.restore();
    }

private:
    AppSelect* m_owner;
    // A member that is also a child of the trigger: members are destroyed before the base class
    // deletes its children, so it has left the child list by then and is not freed twice.
    QVariantAnimation m_turn;
    qreal m_angle = 0;
    bool m_hovered = false;
};

} // namespace

AppSelect::AppSelect(const QList<AppSelectOption>& options, QWidget* parent)
    : AppSelect(options, Options(), parent)
{}

AppSelect::AppSelect(const QList<AppSelectOption>& options, const Options& settings, QWidget* parent)
    : QWidget(parent), m_options(options), m_value(settings.value), m_settings(settings),
      m_trigger(new AppSelectTrigger(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!settings.label.isEmpty()) {
        m_label = new TextLabel(settings.label, TextRole::BodyMedium);
        m_label->setTextFont(appFont(14, 500));
        m_label->setLineHeight(1.0);
        if (settings.required) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            m_requiredMark = new TextLabel(QStringLiteral(" *"), TextRole::BodyMedium);
            m_requiredMark->setTextFont(appFont(14, 500));
            m_requiredMark->setLineHeight(1.0);
            m_requiredMark->setColorToken(&AppTokens::destructive);
            m_requiredMark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // Maximum stops the label from growing past its text, so the mark sits right after it
            // and the stretch takes the spare width.
            m_label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            row->addWidget(m_label);
            row->addWidget(m_requiredMark);
            row->addStretch(1);
            column->addLayout(row);
        } else {
            column->addWidget(m_label);
        }
        column->addSpacing(8);
    }
    column->addWidget(m_trigger);
    if (!settings.description.isEmpty()) {
        m_description = new TextLabel(settings.description, TextRole::LabelSmall);
        m_description->setTextFont(appFont(12, 500));
        m_description->setWordWrap(true);
        column->addSpacing(8);
        column->addWidget(m_description);
    }
    if (settings.width)
        setFixedWidth(*settings.width);
    setSizePolicy(settings.width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString tip = !settings.label.isEmpty() ? settings.label : settings.placeholder;
    m_trigger->setToolTip(tip);
    m_trigger->setAccessibleName(tip);
    m_trigger->setEnabled(settings.enabled);
    connect(m_trigger, &QAbstractButton::clicked, this, &AppSelect::openMenu);
}

QAbstractButton* AppSelect::trigger() const
{
    return m_trigger;
}

// The value is kept: if no new option equals it, the placeholder text returns. The geometry update
// is needed because the size hint follows the text shown.
void AppSelect::setOptions(const QList<AppSelectOption>& options)
{
    m_options = options;
    m_trigger->updateGeometry();
    m_trigger->update();
}

// Emits nothing, so an owner can call it from its changed handler without a loop.
void AppSelect::setValue(const QVariant& value)
{
    m_value = value;
    m_trigger->updateGeometry();
    m_trigger->update();
}

void AppSelect::setSelectEnabled(bool enabled)
{
    // openMenu tests this copy, because it is public and can be called without going through the
    // trigger.
    m_settings.enabled = enabled;
    m_trigger->setEnabled(enabled);
}

int AppSelect::currentIndex() const
{
    // An invalid value means no choice, so it matches nothing, not even an option whose own value
    // is invalid.
    if (!m_value.isValid())
        return -1;
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == m_value)
            return i;
    }
    return -1;
}

QString AppSelect::triggerText() const
{
    const int index = currentIndex();
    if (index >= 0)
        return m_options[index].label;
    return m_settings.placeholder.isEmpty() ? QStringLiteral("Select") : m_settings.placeholder;
}

void AppSelect::setOpen(bool open)
{
    // A call that changes nothing stops here, so openChanged is emitted once per change.
    if (m_open == open)
        return;
    m_open = open;
    static_cast<AppSelectTrigger*>(m_trigger)->turnChevron(open);
    emit openChanged(open);
}

void AppSelect::openMenu()
{
    if (m_open || !m_settings.enabled || m_options.isEmpty())
        return;
    QList<AppMenuEntry> entries;
    // Copied at opening time, so the index the menu returns still finds the value listed there
    // even if setOptions runs meanwhile.
    QList<QVariant> values;
    for (const AppSelectOption& option : m_options) {
        const bool selected = m_value.isValid() && option.value == m_value;
        entries.append(AppMenuEntry::select(option.label, selected, option.enabled, kEntryHeight));
        values.append(option.value);
    }
    AppPopupMenuOptions menuOptions;
    // As wide as the trigger, and wider when an option needs it: a choice is never cut.
    menuOptions.minWidth = m_settings.width ? *m_settings.width : m_trigger->width();
    menuOptions.maxHeight = kMenuMaxHeight;
    menuOptions.gap = 4;
    // The callbacks can run after the select has been deleted; the guarded pointer then makes them
    // do nothing. The menu reports its close first, so openChanged(false) comes before changed.
    QPointer<AppSelect> self(this);
    m_menu = AppPopupMenu::open(
        m_trigger, entries, menuOptions,
        [self, values](int index) {
            if (self)
                emit self->changed(values.value(index));
        },
        [self] {
            if (self)
                self->setOpen(false);
        });
    setOpen(true);
}

} // namespace rurevuru

#include "moc_app_select.cpp"

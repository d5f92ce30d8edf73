/*
 * Shows short messages one at a time per window, each in an overlay layer near the bottom edge
 * that lets the page keep working. A queue object, kept as a child of the window, holds the
 * waiting messages and opens the first one when nothing is up. The layer is closed by the timer or
 * by its action button, and its finished signal is what brings up the next message, so the chain
 * runs through that signal.
 */
#include "widgets/snack_bar.h"

#include "platform/timer_source.h"
#include "theme/app_theme.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/overlay_host.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>

#include <chrono>
#include <cmath>
#include <memory>

namespace rurevuru {

namespace {

constexpr int kShowMs = 4000;
constexpr int kShowWithActionMs = 10000;
constexpr int kRadius = 8;
constexpr int kMinWidth = 344;
constexpr int kMaxWidth = 672;
constexpr int kSideMargin = 15;
constexpr int kBottomMargin = 10;

class SnackBarPanel : public QWidget
{
public:
    SnackBarPanel(const QString& text, const QString& action)
    {
        setObjectName(QStringLiteral("snackBar"));
        m_text = new TextLabel(text, TextRole::BodyMedium);
        m_text->setColorToken(&AppTokens::popoverForeground);
        m_text->setLineHeight(1.43);
        m_text->setWordWrap(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 14, action.isEmpty() ? 16 : 8, 14);
        layout->setSpacing(8);
        layout->addWidget(m_text, 1);
        if (!action.isEmpty()) {
            m_action = appButton(action, {ButtonVariant::Text, ButtonSize::Small});
            m_action->setObjectName(QStringLiteral("snackBarAction"));
            layout->addWidget(m_action, 0, Qt::AlignVCenter);
        }
        m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    }

    QPushButton* action() const { return m_action; }

    // Centres the panel and keeps it above the bottom margin. A text and margins of 233 pixels are
    // raised to 344, which in an 800 pixel window gives x = 228; in a 360 pixel window the side
    // margins win and the width is 330.
    QRect placementIn(const QSize& window) const
    {
        const QFontMetricsF metrics(m_text->textFont());
        // The 32 is the horizontal space around the text: 16 + 16 without an action, or 16 + 8 and
        // the spacing of 8 with one.
        int natural = int(std::ceil(metrics.horizontalAdvance(m_text->text()))) + 32;
        if (m_action)
            natural += m_action->sizeHint().width();
        const int width =
            qMin(std::clamp(natural, kMinWidth, kMaxWidth), qMax(0, window.width() - 2 * kSideMargin));
        // Wrapped lines make the panel taller, and as its bottom edge is fixed it grows upwards.
        const int height = heightForWidth(width);
        return {(window.width() - width) / 2, window.height() - kBottomMargin - height, width, height};
    }

protected:
    void paintEvent(QPaintEvent*) override { paintRoundedSurface(this, kRadius, tokensFor(this).popover); }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The outline is not in the layout, so it has to be fitted again whenever the size
        // changes.
        m_outline->cover();
    }

private:
    TextLabel* m_text;
    // Stays null for an empty label; the placement and the display time both depend on that.
    QPushButton* m_action = nullptr;
    RoundedOutline* m_outline;
};

// The waiting messages of one window and the one on screen.
class SnackBarQueue : public QObject
{
public:
    // The window is the parent, so the queue ends with it and m_window holds for the queue's whole
    // life.
    explicit SnackBarQueue(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("snackBarQueue"));
    }

    static SnackBarQueue* of(QWidget* context)
    {
        QWidget* window = context->window();
        if (SnackBarQueue* queue = find(window))
            return queue;
        return new SnackBarQueue(window);
    }

    // Found by name: the queue is a plain QObject without meta-object of its own.
    static SnackBarQueue* find(QWidget* window)
    {
        // The cast is unchecked, so no other direct child of the window may carry this name.
        // Looking at direct children only keeps out the queue of a nested window.
        return static_cast<SnackBarQueue*>(
            window->findChild<QObject*>(QStringLiteral("snackBarQueue"), Qt::FindDirectChildrenOnly));
    }

    void enqueue(const QString& text, SnackBarAction action)
    {
        m_waiting.append({text, std::move(action)});
        if (!m_current)
            showNext();
    }

    OverlayLayer* current() const { return m_current; }

private:
    void showNext()
    {
        if (m_waiting.isEmpty())
            return;
        // Taken out before the layer opens, so a message is shown once.
        Waiting next = m_waiting.takeFirst();
        auto* panel = new SnackBarPanel(next.text, next.action.label);
        // The placement callback is stored in the options and may outlive the panel; it then
        // answers with an empty rectangle.
        QPointer<SnackBarPanel> guard(panel);
        OverlayOptions options;
        options.modal = false;
        options.barrierDismissible = false;
        options.radius = kRadius;
        options.elevation = 8;
        options.place = [guard](const QSize& window) { return guard ? guard->placementIn(window) : QRect(); };
        m_current = OverlayHost::of(m_window)->open(panel, options);
        connect(m_current, &OverlayLayer::finished, this, [this] {
            // Cleared first, so that with nothing waiting the next enqueue finds no current layer
            // and shows its message at once.
            m_current = nullptr;
            showNext();
        });
        QPointer<OverlayLayer> layer(m_current);
        if (QPushButton* button = panel->action())
            connect(button, &QPushButton::clicked, this, [layer, run = std::move(next.action.run)] {
                if (layer)
                    layer->close();
                // An action without a function still gets a button, which then only closes the
                // layer.
                if (run)
                    run();
            });
        // One timer for the queue, restarted for each message: the next message is shown
        // from inside the previous one's time-out.
        if (!m_closeTimer)
            m_closeTimer = OverlayHost::of(m_window)->timers().oneShot();
        // The callback holds this message's own layer, not m_current, so it cannot close a later
        // message.
        m_closeTimer->start(std::chrono::milliseconds(panel->action() ? kShowWithActionMs : kShowMs),
                            [layer] {
                                if (layer)
                                    layer->close();
                            });
    }

    QWidget* m_window;
    std::unique_ptr<ControllerTimer> m_closeTimer;
    struct Waiting
    {
        QString text;
        SnackBarAction action;
    };
    QList<Waiting> m_waiting;
    QPointer<OverlayLayer> m_current;
};

} // namespace

void showSnackBar(QWidget* context, const QString& text)
{
    if (!context)
        return;
    SnackBarQueue::of(context)->enqueue(text, {});
}

void showSnackBar(QWidget* context, const QString& text, SnackBarAction action)
{
    if (!context)
        return;
    SnackBarQueue::of(context)->enqueue(text, std::move(action));
}

OverlayLayer* currentSnackBar(QWidget* context)
{
    if (!context)
        return nullptr;
    // Uses find rather than of, so that asking does not create a queue.
    SnackBarQueue* queue = SnackBarQueue::find(context->window());
    return queue ? queue->current() : nullptr;
}

} // namespace rurevuru

/*
 * Shows two-button questions as modal overlays and reports the answer once the overlay has
 * finished. The public functions build a ConfirmPanel and pass it to openConfirmPanel(), which
 * places it, wires its buttons and holds the answer until the layer closes. An answer has three
 * states, true, false or none; the confirmations fold none into false, while showAppQuestion()
 * passes it on.
 */
#include "widgets/app_confirm.h"

#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace rurevuru {

namespace {

constexpr int kRadius = 14;
constexpr int kMinWidth = 280;
constexpr int kMaxWidth = 560;
constexpr int kWindowInset = 24;

// The question panel: title row, message or body widget and the two buttons.
class ConfirmPanel : public QWidget
{
public:
    // A confirmation: the alert icon, the title, the message and Cancel beside the action.
    ConfirmPanel(const QString& title, const QString& message, const QString& actionLabel)
    {
        // The object name has to be set before build(), which derives the names of the title and
        // buttons from it: here appConfirmTitle, appConfirmCancel and appConfirmProceed.
        setObjectName(QStringLiteral("appConfirm"));
        m_message = new TextLabel(message, TextRole::BodyMedium);
        m_message->setColorToken(&AppTokens::mutedForeground);
        m_message->setLineHeight(1.4);
        m_message->setWordWrap(true);
        build(title, true, m_message, QStringLiteral("Cancel"), actionLabel, QStringLiteral("Proceed"));
    }

    // Leaves m_message null, which is how placementIn() tells a custom body from a message. A null
    // body is replaced by an empty widget, so the code after it can rely on having one.
    explicit ConfirmPanel(const AppQuestion& question)
    {
        setObjectName(question.name);
        build(question.title, false, question.body ? question.body : new QWidget, question.cancelLabel,
              question.confirmLabel, QStringLiteral("Confirm"));
    }

    // As wide as the message wants, between the dialog's minimum and maximum widths.
    QRect placementIn(const QSize& window) const
    {
        int natural = kMaxWidth;
        if (m_message) {
            const QFontMetricsF metrics(m_message->textFont());
            // The message is measured as a single line, plus the 24 pixels of body margin on each
            // side. Text 300 wide asks for 348; text 700 wide asks for 748, is held to 560 and
            // wraps.
            natural = int(std::ceil(metrics.horizontalAdvance(m_message->text()))) + 48;
        } else {
            // A custom body gets at least three quarters of the maximum, 420. A body hinting 200
            // still gives 420, while one hinting 450 gives 498.
            natural = qMax(m_body->sizeHint().width() + 48, kMaxWidth * 3 / 4);
        }
        const int available = qMax(0, window.width() - 2 * kWindowInset);
        // The window has the last word, even over the minimum: in a window 300 wide only 252
        // remain after the insets, so the panel is 252 wide and not 280.
        const int width = qMin(std::clamp(natural, kMinWidth, kMaxWidth), available);
        const int height = qMin(heightForWidth(width), qMax(0, window.height() - 2 * kWindowInset));
        return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
    }

    QPushButton* cancel = nullptr;
    QPushButton* proceed = nullptr;

protected:
    void paintEvent(QPaintEvent*) override { paintRoundedSurface(this, kRadius, tokensFor(this).card); }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_outline->cover();
    }

private:
    // Fills the panel once for either constructor. The layouts make the panel the parent of the
    // title, body and buttons, so they are destroyed with it.
    void build(const QString& titleText, bool withIcon, QWidget* body, const QString& cancelLabel,
               const QString& confirmLabel, const QString& confirmName)
    {
        m_body = body;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* titleRow = new QHBoxLayout();
        titleRow->setContentsMargins(24, 24, 24, 0);
        titleRow->setSpacing(10);
        if (withIcon)
            titleRow->addWidget(new IconView(IconId(IconName::alert), 20, &AppTokens::foreground));
        auto* title = new TextLabel(titleText, TextRole::TitleMedium);
        title->setTextFont(appFont(withIcon ? 14 : 16, 700, withIcon ? -0.28 : -0.32));
        title->setObjectName(objectName() + QStringLiteral("Title"));
        titleRow->addWidget(title, 1);
        column->addLayout(titleRow);

        auto* bodyBox = new QVBoxLayout();
        bodyBox->setContentsMargins(24, 16, 24, 24);
        bodyBox->addWidget(body);
        column->addLayout(bodyBox);

        cancel = new QPushButton(cancelLabel);
        cancel->setObjectName(objectName() + QStringLiteral("Cancel"));
        setButtonVariant(cancel, ButtonVariant::Outlined);
        proceed = new QPushButton(confirmLabel);
        proceed->setObjectName(objectName() + confirmName);
        setButtonVariant(proceed, ButtonVariant::Filled);
        auto* actions = new QHBoxLayout();
        actions->setContentsMargins(16, 0, 16, 16);
        actions->setSpacing(8);
        actions->addStretch(1);
        actions->addWidget(cancel);
        actions->addWidget(proceed);
        column->addLayout(actions);

        // Created last so that it stacks above the other children and its border is not covered by
        // them. It is in no layout, so resizeEvent() has to fit it to the panel.
        m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    }

    TextLabel* m_message = nullptr;
    QWidget* m_body = nullptr;
    RoundedOutline* m_outline = nullptr;
};

// Opens the panel as a modal overlay; onResult hears true, false or (dismissed) nothing.
OverlayLayer* openConfirmPanel(QWidget* context, ConfirmPanel* panel,
                               std::function<void(std::optional<bool>)> onResult)
{
    OverlayOptions options;
    options.scrim = dialogBarrierColor();
    options.barrierDismissible = true;
    options.radius = kRadius;
    options.elevation = appOverlayElevation(context).elevation;
    options.owner = context;
    // The layer keeps the placement callback, which may run after the panel is gone; the guarded
    // pointer then yields an empty rectangle.
    QPointer<ConfirmPanel> guardPanel(panel);
    options.place = [guardPanel](const QSize& window) {
        return guardPanel ? guardPanel->placementIn(window) : QRect();
    };
    OverlayLayer* layer = OverlayHost::of(context)->open(panel, options);

    // Starts empty, meaning dismissed, and is shared by the button handlers and the finished
    // handler, so it outlives this function. Each button must store its answer before closing,
    // because the finished handler reads it.
    auto answer = std::make_shared<std::optional<bool>>();
    QObject::connect(panel->cancel, &QPushButton::clicked, layer, [layer, answer] {
        *answer = false;
        layer->close();
    });
    QObject::connect(panel->proceed, &QPushButton::clicked, layer, [layer, answer] {
        *answer = true;
        layer->close();
    });
    QPointer<QWidget> guard(context);
    // Every way of closing ends here, so the buttons never call onResult themselves. The signal's
    // own argument is ignored in favour of the stored answer. The guard skips the callback when
    // the context is gone, since the callback may well refer to it.
    QObject::connect(layer, &OverlayLayer::finished, [guard, answer, onResult = std::move(onResult)](bool) {
        if (guard && onResult)
            onResult(*answer);
    });
    return layer;
}

} // namespace

OverlayLayer* showAppConfirm(QWidget* context, const QString& message, std::function<void(bool)> onResult)
{
    return showAppActionConfirm(context, QStringLiteral("Confirm"), message, QStringLiteral("Continue"),
                                std::move(onResult));
}

OverlayLayer* showAppActionConfirm(QWidget* context, const QString& title, const QString& message,
                                   const QString& actionLabel, std::function<void(bool)> onResult)
{
    return openConfirmPanel(context, new ConfirmPanel(title, message, actionLabel),
                            [onResult = std::move(onResult)](std::optional<bool> answer) {
                                // The wrapper passed on is never empty, so the check in
                                // openConfirmPanel() cannot catch an empty onResult from the
                                // caller; it has to be tested here.
                                if (onResult)
                                    onResult(answer.value_or(false));
                            });
}

OverlayLayer* showAppQuestion(QWidget* context, const AppQuestion& question,
                              std::function<void(std::optional<bool>)> onResult)
{
    return openConfirmPanel(context, new ConfirmPanel(question), std::move(onResult));
}

} // namespace rurevuru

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

// The confirmation panel: title row, message and the two buttons.
class ConfirmPanel : public QWidget
{
public:
    ConfirmPanel(const QString& title, const QString& message, const QString& actionLabel)
    {
        setObjectName(QStringLiteral("appConfirm"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* titleRow = new QHBoxLayout();
        titleRow->setContentsMargins(24, 24, 24, 0);
        titleRow->setSpacing(10);
        titleRow->addWidget(new IconView(IconId(IconName::alert), 20, &AppTokens::foreground));
        auto* heading = new TextLabel(title, TextRole::TitleMedium);
        heading->setTextFont(appFont(14, 700, -0.28));
        titleRow->addWidget(heading, 1);
        column->addLayout(titleRow);

        m_message = new TextLabel(message, TextRole::BodyMedium);
        m_message->setColorToken(&AppTokens::mutedForeground);
        m_message->setLineHeight(1.4);
        m_message->setWordWrap(true);
        auto* body = new QVBoxLayout();
        body->setContentsMargins(24, 16, 24, 24);
        body->addWidget(m_message);
        column->addLayout(body);

        cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("appConfirmCancel"));
        setButtonVariant(cancel, ButtonVariant::Outlined);
        proceed = new QPushButton(actionLabel);
        proceed->setObjectName(QStringLiteral("appConfirmProceed"));
        setButtonVariant(proceed, ButtonVariant::Filled);
        auto* actions = new QHBoxLayout();
        actions->setContentsMargins(16, 0, 16, 16);
        actions->setSpacing(8);
        actions->addStretch(1);
        actions->addWidget(cancel);
        actions->addWidget(proceed);
        column->addLayout(actions);

        m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    }

    // As wide as the message wants, between the dialog's minimum and maximum widths.
    QRect placementIn(const QSize& window) const
    {
        const QFontMetricsF metrics(m_message->textFont());
        const int natural = int(std::ceil(metrics.horizontalAdvance(m_message->text()))) + 48;
        const int available = qMax(0, window.width() - 2 * kWindowInset);
        const int width = qMin(std::clamp(natural, kMinWidth, kMaxWidth), available);
        const int height = qMin(heightForWidth(width), qMax(0, window.height() - 2 * kWindowInset));
        return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
    }

    QPushButton* cancel;
    QPushButton* proceed;

protected:
    void paintEvent(QPaintEvent*) override { paintRoundedSurface(this, kRadius, tokensFor(this).card); }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_outline->cover();
    }

private:
    TextLabel* m_message;
    RoundedOutline* m_outline;
};

} // namespace

OverlayLayer* showAppConfirm(QWidget* context, const QString& message, std::function<void(bool)> onResult)
{
    return showAppActionConfirm(context, QStringLiteral("Confirm"), message, QStringLiteral("Continue"),
                                std::move(onResult));
}

OverlayLayer* showAppActionConfirm(QWidget* context, const QString& title, const QString& message,
                                   const QString& actionLabel, std::function<void(bool)> onResult)
{
    auto* panel = new ConfirmPanel(title, message, actionLabel);
    OverlayOptions options;
    options.scrim = dialogBarrierColor();
    options.barrierDismissible = true;
    options.radius = kRadius;
    options.elevation = appOverlayElevation(context).elevation;
    options.owner = context;
    QPointer<ConfirmPanel> guardPanel(panel);
    options.place = [guardPanel](const QSize& window) {
        return guardPanel ? guardPanel->placementIn(window) : QRect();
    };
    OverlayLayer* layer = OverlayHost::of(context)->open(panel, options);

    auto confirmed = std::make_shared<bool>(false);
    QObject::connect(panel->cancel, &QPushButton::clicked, layer, [layer] { layer->close(); });
    QObject::connect(panel->proceed, &QPushButton::clicked, layer, [layer, confirmed] {
        *confirmed = true;
        layer->close();
    });
    QPointer<QWidget> guard(context);
    QObject::connect(layer, &OverlayLayer::finished,
                     [guard, confirmed, onResult = std::move(onResult)](bool) {
                         if (guard && onResult)
                             onResult(*confirmed);
                     });
    return layer;
}

} // namespace rurevuru

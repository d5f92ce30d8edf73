#include "ui/async_state_view.h"

#include "theme/text_label.h"
#include "widgets/app_spinner.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace rurevuru {

AsyncStateView::AsyncStateView(QWidget* body, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)), m_loading(new QWidget), m_spinner(new AppSpinner),
      m_error(new TextLabel(QString(), TextRole::BodyMedium)), m_body(body)
{
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 24, 0, 24);
    loading->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_error->setObjectName(QStringLiteral("asyncStateError"));
    m_error->setColorToken(&AppTokens::destructive);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_body);
    m_stack->setCurrentWidget(m_loading);
}

void AsyncStateView::showLoading()
{
    showFace(Face::loading);
}

void AsyncStateView::showError(const QString& text)
{
    m_error->setText(text);
    showFace(Face::error);
}

void AsyncStateView::showBody()
{
    showFace(Face::body);
}

void AsyncStateView::showFace(Face face)
{
    m_face = face;
    QWidget* shown = face == Face::loading ? m_loading
                     : face == Face::error ? static_cast<QWidget*>(m_error)
                                           : m_body;
    if (m_stack->currentWidget() != shown)
        m_stack->setCurrentWidget(shown);
}

} // namespace rurevuru

#include "moc_async_state_view.cpp"

/*
 * Keeps four faces in one stacked layout and switches between them, so a change of state rebuilds
 * no widget. The private constructor builds the faces, and placeBody then adds the caller's body
 * to the last one. The show functions set their texts first and end in showFace, which records the
 * face and raises its widget. besideReady stands between the lists and the body: it either shows
 * another face itself or returns the text for showBody.
 */
#include "ui/async_state_view.h"

#include "theme/text_label.h"
#include "widgets/app_spinner.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace rurevuru {

// Each face is made in place, a child of the view from the start: a widget tree put
// together apart and then moved in is re-styled widget by widget at every level it moves.
AsyncStateView::AsyncStateView(QWidget* body, QWidget* parent) : AsyncStateView(FacesOnly{}, parent)
{
    placeBody(body);
}

AsyncStateView::AsyncStateView(const std::function<QWidget*(QWidget* parent)>& makeBody, QWidget* parent)
    : AsyncStateView(FacesOnly{}, parent)
{
    // The delegated constructor has finished by now, so m_bodyFace exists, with its layout, and
    // can be the parent.
    placeBody(makeBody(m_bodyFace));
}

// Members are initialised in the order the header declares them: m_loading must come before
// m_spinner, and m_bodyFace, m_staleBox and m_staleError in that order, as each is the parent of
// the next.
AsyncStateView::AsyncStateView(FacesOnly, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)), m_loading(new QWidget(this)),
      m_spinner(new AppSpinner(20, m_loading)), m_error(new TextLabel(QString(), TextRole::BodyMedium, this)),
      m_notFound(new TextLabel(QString(), TextRole::BodyMedium, this)), m_bodyFace(new QWidget(this)),
      m_staleBox(new QWidget(m_bodyFace)),
      m_staleError(new TextLabel(QString(), TextRole::BodySmall, m_staleBox))
{
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 24, 0, 24);
    loading->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_error->setObjectName(QStringLiteral("asyncStateError"));
    m_error->setColorToken(&AppTokens::destructive);
    m_notFound->setObjectName(QStringLiteral("asyncStateNotFound"));
    m_notFound->setColorToken(&AppTokens::mutedForeground);
    m_notFound->setAlignment(Qt::AlignCenter);
    m_notFound->setWordWrap(true);
    m_staleError->setObjectName(QStringLiteral("asyncStateStaleError"));
    m_staleError->setColorToken(&AppTokens::destructive);
    m_staleError->setWordWrap(true);
    auto* staleColumn = new QVBoxLayout(m_staleBox);
    staleColumn->setContentsMargins(16, 8, 16, 8);
    staleColumn->addWidget(m_staleError);
    m_staleBox->hide();
    auto* bodyColumn = new QVBoxLayout(m_bodyFace);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    // Added before the body, so the stale error sits above it.
    bodyColumn->addWidget(m_staleBox);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_notFound);
    m_stack->addWidget(m_bodyFace);
    m_stack->setCurrentWidget(m_loading);
}

void AsyncStateView::placeBody(QWidget* body)
{
    m_body = body;
    static_cast<QVBoxLayout*>(m_bodyFace->layout())->addWidget(m_body, 1);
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

void AsyncStateView::showNotFound(const QString& text)
{
    m_notFound->setText(text);
    showFace(Face::notFound);
}

void AsyncStateView::showBody(const QString& staleError)
{
    if (m_staleError->text() != staleError)
        m_staleError->setText(staleError);
    // isHidden tells whether the box itself was hidden; isVisible would also be false whenever the
    // view around it is off screen.
    if (m_staleBox->isHidden() != staleError.isEmpty())
        m_staleBox->setVisible(!staleError.isEmpty());
    showFace(Face::body);
}

// The first list without a value decides the face, even after an earlier one gave a stale error:
// {true, "A"} then {false, ""} shows loading and returns nothing. {true, "A"} then {true, "B"}
// returns A. With no errors the result is an empty string, which still counts as a value, so the
// body can be shown.
std::optional<QString> AsyncStateView::besideReady(std::initializer_list<Beside> beside)
{
    QString stale;
    for (const Beside& list : beside) {
        if (!list.delivered) {
            if (list.error.isEmpty())
                showLoading();
            else
                showError(list.error);
            return std::nullopt;
        }
        if (stale.isEmpty())
            stale = list.error;
    }
    return stale;
}

void AsyncStateView::showFace(Face face)
{
    m_face = face;
    QWidget* shown = face == Face::loading    ? m_loading
                     : face == Face::error    ? static_cast<QWidget*>(m_error)
                     : face == Face::notFound ? static_cast<QWidget*>(m_notFound)
                                              : m_bodyFace;
    if (m_stack->currentWidget() != shown)
        m_stack->setCurrentWidget(shown);
}

} // namespace rurevuru

#include "moc_async_state_view.cpp"

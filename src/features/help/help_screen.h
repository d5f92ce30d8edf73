#pragma once

#include "ui/route_page.h"

class QScrollArea;

namespace rurevuru {

class DocsGuideView;
class FeedbackCard;
class PageHeader;

// The help page at /help: a form that sends a note to the operators of the service, above
// the built-in guide. Nothing is stored on this device; a page closed while its note is on
// the way drops the answer.
class HelpScreen : public RoutePage
{
    Q_OBJECT

public:
    static inline const QString kDescription =
        QStringLiteral("Guides for getting around, plus a form to send questions, bugs, or ideas.");
    static inline const QString kSent = QStringLiteral("Thanks — your feedback was sent.");

    HelpScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    DocsGuideView* guide() const { return m_guide; }
    FeedbackCard* feedbackCard() const { return m_card; }
    QScrollArea* scrollArea() const { return m_scroll; }
    PageHeader* header() const { return m_header; }
    void jump(const QString& id);

    // Checks the form and, when it may go, sends it on a client made for this one request.
    void sendFeedback();

private:
    void settle(const QString& error, bool sent);

    QScrollArea* m_scroll;
    PageHeader* m_header;
    FeedbackCard* m_card;
    DocsGuideView* m_guide;
};

} // namespace rurevuru

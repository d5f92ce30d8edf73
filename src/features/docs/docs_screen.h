#pragma once

#include "ui/route_page.h"

#include <QPointer>

class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class DocsGuideView;
class PageHeader;

// The built-in guide at /docs, open with or without an account: the public header while
// nobody is signed in (or the session is still loading), the shell's header with a way to
// the help page once someone is.
class DocsScreen : public RoutePage
{
    Q_OBJECT

public:
    static inline const QString kDescription = QStringLiteral(
        "Guides for using Rurevuru — characters, campaigns, one-shots, games, sessions, and more.");

    DocsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    DocsGuideView* guide() const { return m_guide; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The header shown now: the public one signed out, the shell's signed in.
    QWidget* header() const;
    void jump(const QString& id);

private:
    void applySession();

    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    DocsGuideView* m_guide;
    QPointer<PageHeader> m_publicHeader;
    QPointer<PageHeader> m_shellHeader;
};

} // namespace rurevuru

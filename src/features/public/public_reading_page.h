#pragma once

#include "ui/route_page.h"

#include <QPointer>

class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class LegalDocView;
class PageHeader;

// A public reading page (the legal documents and the pledge): the public header while
// nobody is signed in, the shell's header with the description alone once someone is, the
// public chips, and the document in a card. The session swaps the header and the
// account-only links in place.
class PublicReadingPage : public RoutePage
{
    Q_OBJECT

public:
    LegalDocView* document() const { return m_doc; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The header shown now: the public one signed out, the shell's signed in.
    PageHeader* header() const;

protected:
    // Call build() once the subclass has chosen its texts.
    PublicReadingPage(StateContainer& container, PageRoute route, QWidget* parent);
    void build(const QString& chip, const QString& title, const QString& description, LegalDocView* doc);

private:
    void applySession();

    QScrollArea* m_scroll;
    QVBoxLayout* m_column = nullptr;
    LegalDocView* m_doc = nullptr;
    QString m_title;
    QString m_description;
    QPointer<PageHeader> m_publicHeader;
    QPointer<PageHeader> m_shellHeader;
};

} // namespace rurevuru

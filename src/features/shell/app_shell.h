#pragma once

#include <QWidget>

namespace rurevuru {

// The frame around every page inside the shell; for now it only shows the current
// branch's page stack.
class AppShell : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the shell host's page area (the branches and their stacks).
    explicit AppShell(QWidget* pages, QWidget* parent = nullptr);

    QWidget* pages() const { return m_pages; }

private:
    QWidget* m_pages;
};

} // namespace rurevuru

#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class DashEmpty;
class TextLabel;

// A titled card of the dashboard: a header band with the title, the description, the
// action button and an optional "New" button, then either the panel's empty state or its
// rows, one line apart.
class DashPanel : public QWidget
{
    Q_OBJECT

public:
    DashPanel(const QString& title, const QString& description, const QString& actionLabel, bool withNew,
              DashEmpty* empty, QWidget* parent = nullptr);

    QPushButton* actionButton() const { return m_action; }
    // Null when the panel has no "New" button.
    QPushButton* newButton() const { return m_new; }
    DashEmpty* emptyState() const { return m_empty; }
    // Where the rows go; the empty state lives outside it.
    QVBoxLayout* rowsLayout() const { return m_rows; }
    // Draws the line above every shown row but the first.
    void withDividers();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_header;
    QPushButton* m_action;
    QPushButton* m_new = nullptr;
    DashEmpty* m_empty;
    QVBoxLayout* m_rows;
};

} // namespace rurevuru

#pragma once

#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class RoundedOutline;
class TextLabel;

// A card of the sheet page: a header row (title, an optional subtitle, an optional
// action at the right end), a hairline, then the body 16 in from every edge.
class SheetSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    // The section takes ownership of child and action; action may be null.
    SheetSection(const QString& title, const QString& subtitle, QWidget* child, QWidget* action = nullptr,
                 QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* body() const { return m_child; }
    QWidget* action() const { return m_action; }
    void setSubtitle(const QString& subtitle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TextLabel* m_title;
    TextLabel* m_subtitle;
    QWidget* m_child;
    QWidget* m_action;
    RoundedOutline* m_outline;
};

} // namespace rurevuru

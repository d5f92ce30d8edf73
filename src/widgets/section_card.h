#pragma once

#include <QWidget>

namespace rurevuru {

class RoundedOutline;
class TextLabel;

// A titled card: a header with title, description and an optional trailing control above
// a body that brings its own padding.
class SectionCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    // The card takes ownership of child and trailing; trailing may be null.
    SectionCard(const QString& title, const QString& description, QWidget* child, QWidget* trailing = nullptr,
                QWidget* parent = nullptr);

    QWidget* body() const { return m_child; }
    QWidget* trailing() const { return m_trailing; }
    QWidget* header() const { return m_header; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* descriptionLabel() const { return m_description; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_header;
    TextLabel* m_title;
    TextLabel* m_description;
    QWidget* m_child;
    QWidget* m_trailing;
    RoundedOutline* m_outline;
};

} // namespace rurevuru

#pragma once

#include <QWidget>

namespace rurevuru {

class RoundedOutline;
class TextLabel;

namespace characterlist {

// A card of the character list: the title, the description below it in the muted colour,
// then the child, which brings its own padding.
class SectionCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    // The card takes ownership of child.
    SectionCard(const QString& title, const QString& description, QWidget* child, QWidget* parent = nullptr);

    void setDescription(const QString& description);
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* descriptionLabel() const { return m_description; }
    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TextLabel* m_title;
    TextLabel* m_description;
    QWidget* m_child;
    RoundedOutline* m_outline;
};

} // namespace characterlist
} // namespace rurevuru

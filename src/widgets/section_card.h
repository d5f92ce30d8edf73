#pragma once

#include <QWidget>

namespace rurevuru {

class RoundedOutline;
class TextLabel;

// How a section card sets its header and body. Page: a 16-pixel title over the description
// 6 below it, and a body that brings its own padding. Sheet (the character sheet's cards):
// a 14-pixel title over the description 4 below it, hidden while empty, and the body 16 in
// from every edge.
enum class SectionStyle { Page, Sheet };

// A titled card: a header with title, description and an optional trailing control above
// the body.
class SectionCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    // The card takes ownership of child and trailing; trailing may be null.
    SectionCard(const QString& title, const QString& description, QWidget* child, QWidget* trailing = nullptr,
                QWidget* parent = nullptr, SectionStyle style = SectionStyle::Page);

    // Sets the description; a sheet card hides it while it is empty.
    void setDescription(const QString& description);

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
    SectionStyle m_style;
};

} // namespace rurevuru

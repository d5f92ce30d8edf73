#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// The muted description line at the top of a page with the page's action buttons: beside
// the text from 720 pixels of width on, below it when narrower. A titled header (the public
// pages) sets the title (28, bold) over the description, 6 above it, and gives the actions
// their natural width beside the text; an untitled one gives text and actions half each.
class PageHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowMinWidth = 720;
    static constexpr int kGap = 16;

    // actions may be null; the header takes ownership of it.
    explicit PageHeader(const QString& description, QWidget* actions = nullptr, QWidget* parent = nullptr);
    PageHeader(const QString& title, const QString& description, QWidget* actions, QWidget* parent = nullptr);

    QString description() const;
    void setDescription(const QString& description);
    QWidget* actions() const { return m_actions; }
    TextLabel* descriptionLabel() const { return m_text; }
    // Null when the header has no title.
    TextLabel* titleLabel() const { return m_title; }
    // True when the actions sit beside the text at the current width.
    bool isRowLayout() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry
    {
        QRect title;
        QRect text;
        QRect actions;
        int height = 0;
    };
    Geometry compute(int width) const;
    // Title and description stacked in a column of the given width, from the top.
    Geometry texts(int width) const;
    void placeChildren();

    TextLabel* m_title = nullptr;
    TextLabel* m_text;
    QWidget* m_actions;
};

} // namespace rurevuru

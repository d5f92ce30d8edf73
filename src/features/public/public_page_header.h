#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {

class TextLabel;

// The header of a public page while nobody is signed in: the title (28, bold) over the
// muted description, and a wrapping group of buttons, 8 apart: the given actions, then
// "Login" (outlined) and "Sign up" (filled). From 720 pixels of width the buttons sit 16
// to the right of the text, both at the top; narrower, they sit 16 below it.
class PublicPageHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowMinWidth = 720;
    static constexpr int kGap = 16;

    // Takes ownership of the actions.
    PublicPageHeader(const QString& title, const QString& description, const QList<QWidget*>& actions = {},
                     QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* descriptionLabel() const { return m_description; }
    QWidget* buttons() const { return m_buttons; }
    QPushButton* loginButton() const { return m_login; }
    QPushButton* signupButton() const { return m_signup; }
    bool isRowLayout() const { return width() >= kRowMinWidth; }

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
        QRect text;
        QRect buttons;
        int height = 0;
    };
    Geometry compute(int width) const;
    void placeChildren();

    QWidget* m_text;
    TextLabel* m_title;
    TextLabel* m_description;
    QWidget* m_buttons;
    QPushButton* m_login;
    QPushButton* m_signup;
};

} // namespace rurevuru

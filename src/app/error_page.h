#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace rurevuru {

// Shown instead of the whole window when a location leads nowhere: an empty top bar, the
// error text (selectable) and a "Home" button that goes to "/".
class ErrorPage : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorPage(QWidget* parent = nullptr);

    // An empty text shows "page not found".
    void setErrorText(const QString& text);
    QString errorText() const;
    QLabel* errorLabel() const { return m_text; }
    QPushButton* homeButton() const { return m_home; }

signals:
    void homeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_bar;
    QLabel* m_text;
    QPushButton* m_home;
};

} // namespace rurevuru

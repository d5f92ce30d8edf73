#pragma once

#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace rurevuru {

class TextLabel;

// The dashboard's greeting with its quick buttons: beside the text, in the right half, on a
// wide row; under it on a narrow one.
class WelcomeRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSplitWidth = 720;

    explicit WelcomeRow(QWidget* parent = nullptr);

    void setDisplayName(const QString& name);
    // Side by side from kSplitWidth of the row's own width.
    void setRowWidth(int width);
    bool isSplit() const { return m_split; }
    TextLabel* heading() const { return m_heading; }
    QWidget* buttons() const { return m_buttons; }

signals:
    void helpClicked();
    void sharedClicked();
    void calendarClicked();
    void exploreClicked();
    void newCharacterClicked();

private:
    QPushButton* addButton(const QString& text, const char* icon, const QString& name, bool filled);

    QBoxLayout* m_layout;
    TextLabel* m_heading;
    QWidget* m_texts;
    QWidget* m_buttons;
    bool m_split = false;
};

} // namespace rurevuru

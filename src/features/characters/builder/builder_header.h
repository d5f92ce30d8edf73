#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {
class AppSelect;
class TextLabel;
struct AppSelectOption;
} // namespace rurevuru

namespace rurevuru::builder {

// The builder's title and description, with the character select, "New character",
// "Action Guild" and "Save" on the right.
class BuilderHeader : public QWidget
{
    Q_OBJECT

public:
    explicit BuilderHeader(QWidget* parent = nullptr);

    // The select's options ("Catalog only" first) and the shown value, in place.
    void setCharacters(const QList<AppSelectOption>& options, const QString& value);

    AppSelect* characterSelect() const { return m_select; }
    QPushButton* saveButton() const { return m_save; }
    TextLabel* title() const { return m_title; }

signals:
    // The empty text for "Catalog only".
    void characterChosen(const QString& uuid);
    void newCharacterClicked();
    void actionGuildClicked();
    void saveClicked();

private:
    TextLabel* m_title;
    AppSelect* m_select;
    QPushButton* m_save;
};

} // namespace rurevuru::builder

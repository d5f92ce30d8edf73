#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class AppDialog;
class AppTextField;

// What the new-campaign dialog hands back: both texts trimmed, the name never empty.
struct NewCampaign
{
    QString description;
    QString name;
};

// The body of the new-campaign dialog: the name (at most 120 characters, Enter submits) and
// a four-line description, with "Cancel" and "Create" ("Create" only while the trimmed name
// is not empty).
class NewCampaignDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 512;
    static constexpr int kNameLimit = 120;

    // Shows the dialog over context's window. onResult receives the record, or nothing when
    // the dialog was cancelled or dismissed; it is not called once context is gone.
    static AppDialog* open(QWidget* context, std::function<void(std::optional<NewCampaign>)> onResult);

    AppTextField* nameField() const { return m_name; }
    AppTextField* descriptionField() const { return m_description; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Closes the dialog with the record, unless the trimmed name is empty.
    void submit();

signals:
    void submitted(const NewCampaign& result);
    void cancelled();

private:
    NewCampaignDialog();
    void refresh();

    AppTextField* m_name;
    AppTextField* m_description;
    QPushButton* m_cancel;
    QPushButton* m_create;
};

} // namespace rurevuru

#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class AppDialog;
class AppTextField;

// The body of the add-contact dialog: one field for a user name or e-mail address, with
// "Cancel" and "Add" ("Add", like Enter in the field, only once the field holds text).
class AddContactDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 512;

    // Shows the dialog over context's window. onResult receives the trimmed text, or nothing
    // when the dialog was cancelled or dismissed; it is not called once context is gone.
    static AppDialog* open(QWidget* context, std::function<void(std::optional<QString>)> onResult);

    AppTextField* field() const { return m_field; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Closes the dialog with the trimmed text, unless it is blank.
    void submit();

signals:
    void submitted(const QString& identity);
    void cancelled();

private:
    AddContactDialog();

    AppTextField* m_field;
    QPushButton* m_cancel;
    QPushButton* m_add;
};

} // namespace rurevuru

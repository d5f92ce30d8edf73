#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class AppDialog;
class AppSelect;
class AppTextField;

// What the homebrew dialog answers: the kind and the name as typed.
struct HomebrewDraft
{
    QString kind;
    QString name;
};

// The body of the "Homebrew entry" dialog: the kind, the name, "Cancel" and "Save".
class HomebrewDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 448;
    // Said under the name when Save finds it blank.
    static const QString kNameMissing;

    // The kind the dialog starts with: the preset when it is a homebrew kind, else "spell".
    static QString startKind(const QString& presetKind);
    // Shows the dialog over context's window. onResult hears the draft on "Save" with a
    // name, nothing otherwise; never once context is gone. "Save" with a blank name keeps
    // the dialog open and asks for the name at its field.
    static AppDialog* open(QWidget* context, const QString& presetKind,
                           std::function<void(std::optional<HomebrewDraft>)> onResult);

    AppSelect* kindSelect() const { return m_kind; }
    AppTextField* nameField() const { return m_name; }

signals:
    void saved(const HomebrewDraft& draft);
    void cancelled();

private:
    explicit HomebrewDialog(const QString& kind);

    AppSelect* m_kind;
    AppTextField* m_name;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

} // namespace rurevuru

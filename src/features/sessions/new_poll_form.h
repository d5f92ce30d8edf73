#pragma once

#include <QWidget>

namespace rurevuru {

class AppCheckItem;
class AppSelect;
class AppTextField;
class PollFormHeader;
class SheetColumnsLayout;

// The form of a new poll: a tinted panel whose header opens and closes it, with the type,
// whether voters may pick several options, the question and the options. It shows what its
// owner passes and reports what the user does.
class NewPollForm : public QWidget
{
    Q_OBJECT

public:
    // From this width on the type stands beside the check item.
    static constexpr int kSideBySideFrom = 560;

    explicit NewPollForm(QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const;
    void setType(const QString& type);
    void setMulti(bool multi);

    PollFormHeader* header() const { return m_header; }
    AppSelect* typeSelect() const { return m_type; }
    AppCheckItem* multiItem() const { return m_multi; }
    AppTextField* questionField() const { return m_question; }
    AppTextField* optionsField() const { return m_options; }
    // Whether the type and the check item stand side by side at the form's current width.
    bool isSideBySide() const;

signals:
    void toggleRequested();
    void typeChosen(const QString& type);
    void multiChosen(bool multi);
    void createRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildChoices();
    void lineUpCheckItem();

    PollFormHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_choices = nullptr;
    SheetColumnsLayout* m_columns = nullptr;
    QWidget* m_multiHolder = nullptr;
    AppSelect* m_type = nullptr;
    AppCheckItem* m_multi = nullptr;
    AppTextField* m_question = nullptr;
    AppTextField* m_options = nullptr;
};

} // namespace rurevuru

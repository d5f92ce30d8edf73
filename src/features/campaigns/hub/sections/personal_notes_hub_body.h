#pragma once

#include <QWidget>

#include <functional>

namespace rurevuru {

class AppTextField;

// The viewer's own notes: one text, filled when the body is made and saved only on the
// button, exactly as typed.
class PersonalNotesHubBody : public QWidget
{
    Q_OBJECT

public:
    PersonalNotesHubBody(const QString& text, std::function<void(QString)> onSave, QWidget* parent = nullptr);

    AppTextField* field() const { return m_field; }

private:
    AppTextField* m_field;
};

} // namespace rurevuru

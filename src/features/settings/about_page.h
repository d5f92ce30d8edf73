#pragma once

#include <QWidget>

namespace rurevuru {

class StateContainer;
class TextLabel;

// The about section: what the program is for, its version, and where the account lives.
class AboutPage : public QWidget
{
    Q_OBJECT

public:
    explicit AboutPage(StateContainer& container, QWidget* parent = nullptr);

    TextLabel* versionLabel() const { return m_version; }

private:
    TextLabel* m_version;
};

} // namespace rurevuru

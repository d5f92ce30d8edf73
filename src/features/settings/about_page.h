#pragma once

#include <QWidget>

namespace rurevuru {

class StateContainer;
class TextLabel;

// The about section: what the program is for, its version, and the server the account is
// synchronised with (the one chosen now, local or public).
class AboutPage : public QWidget
{
    Q_OBJECT

public:
    explicit AboutPage(StateContainer& container, QWidget* parent = nullptr);

    TextLabel* versionLabel() const { return m_version; }
    // The note under the version, naming the server the program talks to.
    static QString noteFor(const QString& server);

private:
    TextLabel* m_version;
};

} // namespace rurevuru

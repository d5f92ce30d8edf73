#pragma once

#include <QObject>

namespace rurevuru {

// A counter the router listens to: each increment asks it to run the redirect again
// for the location on screen. The session listener only increments it.
class AuthRefresh : public QObject
{
    Q_OBJECT

public:
    explicit AuthRefresh(QObject* parent = nullptr);

    int value() const { return m_value; }
    void increment();

signals:
    void changed(int value);

private:
    int m_value = 0;
};

} // namespace rurevuru

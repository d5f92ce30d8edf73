#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru::creator {

class SourcePill;

// The reference-list filter: three pills of equal width, one of them chosen. A click reports
// the pill's key through changed; the owner passes the chosen key back with setValue.
class SourcePills : public QWidget
{
    Q_OBJECT

public:
    explicit SourcePills(QWidget* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& key);
    // The pill of a key, for tests; null when there is none.
    SourcePill* pill(const QString& key) const;

signals:
    void changed(const QString& key);

private:
    QList<SourcePill*> m_pills;
    QString m_value;
};

} // namespace rurevuru::creator

#pragma once

#include <QString>
#include <QWidget>

#include <array>

namespace rurevuru::builder {

// The catalog source filter as three segments in one rounded outline: "5th Edition",
// "Homebrew" and "Both". The segment of the current value is tinted in the primary colour.
class SourceGroup : public QWidget
{
    Q_OBJECT

public:
    struct Segment
    {
        QString value;
        QString label;
    };
    static const std::array<Segment, 3>& segments();

    explicit SourceGroup(const QString& value, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& value);
    // Where a segment is, for a click.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void changed(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int segmentWidth(int index) const;

    QString m_value;
};

} // namespace rurevuru::builder

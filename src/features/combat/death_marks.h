#pragma once

#include <QWidget>

#include <cstdint>

namespace rurevuru {

// Three round marks, the first `count` of them filled, then the letter that names them
// ("S" for successes, "F" for failures).
class DeathMarks : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMarks = 3;

    explicit DeathMarks(const QString& letter, QWidget* parent = nullptr);

    int count() const { return m_count; }
    // Shown within 0-3.
    void setCount(std::int64_t count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    int m_count = 0;
};

} // namespace rurevuru

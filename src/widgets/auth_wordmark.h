#pragma once

#include <QWidget>

namespace rurevuru {

enum class AuthWordmarkSize { md, lg };

// The product name as a two-part wordmark ("Rure" in the display serif, "vuru" in the
// interface face) on one shared baseline.
class AuthWordmark : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kLeading = QStringLiteral("Rure");
    static inline const QString kTrailing = QStringLiteral("vuru");

    explicit AuthWordmark(AuthWordmarkSize size = AuthWordmarkSize::md, QWidget* parent = nullptr);

    AuthWordmarkSize wordmarkSize() const { return m_size; }
    QFont leadingFont() const;
    QFont trailingFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AuthWordmarkSize m_size;
};

} // namespace rurevuru

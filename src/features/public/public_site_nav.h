#pragma once

#include <QWidget>

namespace rurevuru {

// The chips of the public pages, in a row that wraps, 8 apart: Apps, Docs, Pledge, Terms
// of Service, Privacy Policy. The active one is highlighted; every chip (the highlighted
// one too) opens its page.
class PublicSiteNav : public QWidget
{
    Q_OBJECT

public:
    struct Chip
    {
        QString id;
        QString label;
        QString location;
    };
    static const QList<Chip>& chips();

    // active: "apps", "docs", "pledge", "terms" or "privacy".
    explicit PublicSiteNav(const QString& active, QWidget* parent = nullptr);

    QString active() const { return m_active; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QString m_active;
};

} // namespace rurevuru

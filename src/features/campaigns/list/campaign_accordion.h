#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;

namespace rurevuru {

class IconView;
class TextLabel;

// One collapsible card of a campaign's hub: a header with chevron, label and subtitle (the
// whole header toggles), an optional trailing button beside it, and the body while open.
// The body is made when the card opens and deleted when it closes, so what a body keeps of
// its own lives exactly as long as the section stays open.
class CampaignAccordion : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    // makeBody builds the body each time the card opens. trailing may be null; the card
    // takes ownership of it.
    CampaignAccordion(const QString& label, const QString& subtitle, std::function<QWidget*()> makeBody,
                      QWidget* trailing = nullptr, QWidget* parent = nullptr);

    bool isOpen() const { return m_body != nullptr; }
    // Opens (making the body, shown two turns later) or closes (deleting it); nothing when
    // already so.
    void setOpen(bool open);
    // Whether the body of an open card has been shown.
    bool bodyShown() const;
    void setSubtitle(const QString& subtitle);

    QString label() const;
    QString subtitle() const;
    QWidget* body() const { return m_body; }
    QWidget* header() const { return m_header; }
    QWidget* trailing() const { return m_trailing; }

signals:
    // The header was pressed; the hub decides what opens.
    void toggled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the body's frame `turns` turns from now, unless the card has closed meanwhile.
    void showBodyLater(QWidget* body, int turns);

    std::function<QWidget*()> m_makeBody;
    QWidget* m_header;
    IconView* m_chevron;
    TextLabel* m_label;
    TextLabel* m_subtitle;
    QWidget* m_trailing;
    QWidget* m_bodyFrame;
    QBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    QWidget* m_outline;
};

} // namespace rurevuru

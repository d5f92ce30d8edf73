#pragma once

#include "widgets/section_card.h"

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AppSelect;
class AppSpinner;
class AppTextField;
class Banner;
class TextLabel;

// The help page's form for a question, bug report, idea or other note. It holds what the
// user typed and chose; the page sends it and hands the outcome back.
class FeedbackCard : public SectionCard
{
    Q_OBJECT

public:
    explicit FeedbackCard(QWidget* parent = nullptr);

    QString type() const { return m_type; }
    QString message() const;
    void clearMessage();
    QString pagePath() const;

    // While sending the button is disabled and shows "Sending…" with a spinner.
    void setSending(bool sending);
    bool isSending() const { return m_sending; }
    // Shows the error or the success banner, or neither when both are empty.
    void showBanners(const QString& error, const QString& success);

    AppSelect* typeSelect() const { return m_typeSelect; }
    AppTextField* messageField() const { return m_message; }
    AppTextField* pageField() const { return m_page; }
    QPushButton* sendButton() const { return m_send; }
    Banner* errorBanner() const { return m_error; }
    Banner* successBanner() const { return m_success; }
    TextLabel* counter() const { return m_counter; }

signals:
    void sendRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QWidget* buildBody();
    void wire();
    void keepWithinLimit();
    void placeSpinner();
    void applySendIcon();
    void showForm();

    QString m_type = QStringLiteral("question");
    bool m_sending = false;
    Banner* m_error = nullptr;
    Banner* m_success = nullptr;
    AppSelect* m_typeSelect = nullptr;
    AppTextField* m_message = nullptr;
    TextLabel* m_counter = nullptr;
    AppTextField* m_page = nullptr;
    QPushButton* m_send = nullptr;
    AppSpinner* m_spinner = nullptr;
    // Whether the form's fields wait for the card's first paint.
    bool m_formHeld = true;
};

} // namespace rurevuru

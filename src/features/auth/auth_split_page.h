#pragma once

#include <QWidget>

class QScrollArea;

namespace rurevuru {

class AppCard;
class AuthInlineLink;
class StateContainer;
class TextLabel;

// The wide sign-in template: a card at most 960 wide, centred and scrolling with the
// page. From 768 pixels of width the card is 580 high with the form on the left and the
// brand pane (wordmark and tagline) on the right; narrower, it holds the form alone at
// its natural height. Under the card, the links Apps, Docs, Terms and Privacy.
class AuthSplitPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 960;
    static constexpr int kCardHeight = 580;
    static constexpr int kSplitMinWidth = 768;
    static constexpr int kFormMaxWidth = 360;
    static constexpr int kBrandMaxWidth = 280;

    // Takes ownership of the form column.
    AuthSplitPage(StateContainer& container, QWidget* formColumn, QWidget* parent = nullptr);

    bool isSplit() const { return m_split; }
    AppCard* card() const { return m_card; }
    // The card's visible box in this page's coordinates.
    QRect cardBox() const;
    QWidget* brandPane() const { return m_brand; }
    QWidget* formPane() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    TextLabel* tagline() const { return m_tagline; }
    QList<AuthInlineLink*> footerLinks() const { return m_links; }
    // Gives the form its natural height again; beside the brand pane, at least the card's own.
    // For a form filled after the card was made: the card then fits it before it first shows.
    void fitForm();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBrandPane();
    QWidget* buildLinks();
    void retranslate();
    void applyWidth();

    StateContainer& m_container;
    QScrollArea* m_scroll;
    AppCard* m_card;
    QScrollArea* m_formScroll;
    QWidget* m_formContent;
    QWidget* m_brand;
    TextLabel* m_tagline = nullptr;
    QList<AuthInlineLink*> m_links;
    bool m_split = false;
    bool m_applied = false;
};

} // namespace rurevuru

#pragma once

#include "data/store/models.h"
#include "widgets/keyed_row_list.h"

#include <QAbstractButton>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace rurevuru {

class PinToggleButton;
class TextLabel;

// One saved encounter of a list: its name over "Ended · Round n · k combatants · date"; a
// click opens it.
class EncounterLinkButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit EncounterLinkButton(QWidget* parent = nullptr);

    void setTexts(const QString& name, const QString& detail);
    TextLabel* nameLabel() const { return m_name; }
    TextLabel* detailLabel() const { return m_detail; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TextLabel* m_name;
    TextLabel* m_detail;
    bool m_hovered = false;
};

// A row of the list: the link and the encounter's pin.
class EncounterLinkRow : public QWidget
{
    Q_OBJECT

public:
    explicit EncounterLinkRow(const QString& uuid, QWidget* parent = nullptr);

    EncounterLinkButton* link() const { return m_link; }
    PinToggleButton* pin() const { return m_pin; }

private:
    EncounterLinkButton* m_link;
    PinToggleButton* m_pin;
};

// The first eight encounters handed to it, one row each, with their pins.
class EncounterLinks : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxRows = 8;

    explicit EncounterLinks(QWidget* parent = nullptr);
    ~EncounterLinks() override;

    // Updates the rows in place; counts by encounter uuid, pins as stored.
    void apply(const std::vector<Encounter>& encounters, const std::map<QString, std::int64_t>& counts,
               const std::vector<EntityPin>& pins);
    int rowCount() const { return m_rows.size(); }

signals:
    void opened(const QString& uuid);
    void pinToggled(const QString& uuid);

private:
    KeyedRowList<Encounter, EncounterLinkRow> m_rows;
};

} // namespace rurevuru

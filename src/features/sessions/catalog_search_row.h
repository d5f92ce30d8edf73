#pragma once

#include <QString>
#include <QWidget>

namespace rurevuru {

class AppSelect;
class AppTextField;

// A catalog search row of the session page: the kind, the query and "Search". The page has
// two of them sharing one kind and one query; the row reports what the user does and shows
// what its owner passes back.
class CatalogSearchRow : public QWidget
{
    Q_OBJECT

public:
    CatalogSearchRow(int kindWidth, const QString& placeholder, const QString& name,
                     QWidget* parent = nullptr);

    void setKind(const QString& kind);
    // Leaves a field already showing the text alone, caret and all.
    void setQuery(const QString& query);
    QString query() const;

    AppSelect* kindSelect() const { return m_kind; }
    AppTextField* queryField() const { return m_query; }

signals:
    void kindChosen(const QString& kind);
    void queryEdited(const QString& query);
    void searchRequested();

private:
    AppSelect* m_kind = nullptr;
    AppTextField* m_query = nullptr;
};

} // namespace rurevuru

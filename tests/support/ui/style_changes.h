#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

namespace rurevuru::test {

// Counts the style changes each widget takes while it is watched: one for each time it joins
// a parent that is already styled, which re-matches the whole style sheet for it once it is
// polished. A page made in place styles each widget about once; one put together apart and
// moved in level by level restyles every widget at each level.
class StyleChanges : public QObject
{
public:
    StyleChanges() { qApp->installEventFilter(this); }
    ~StyleChanges() override { qApp->removeEventFilter(this); }

    // The most style changes any widget under `root` took.
    int mostTakenBy(const QWidget* root) const
    {
        int most = 0;
        for (const QWidget* widget : root->findChildren<QWidget*>()) {
            const auto it = m_counts.find(widget);
            most = std::max(most, it == m_counts.end() ? 0 : it->second);
        }
        return most;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange) {
            // A widget made later at the address of one deleted meanwhile starts afresh.
            if (m_counts[watched]++ == 0)
                connect(watched, &QObject::destroyed, this, [this, watched] { m_counts.erase(watched); });
        }
        return false;
    }

private:
    std::unordered_map<const QObject*, int> m_counts;
};

} // namespace rurevuru::test

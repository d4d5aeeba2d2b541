#include "components/MainComponentEntries.h"

#include "data/MainComponents.h"

#include <algorithm>

namespace component {

// Lists each main component as its number, one blank and its name, sorted without regard to case.
// A failed read returns its status and no list.
Result<QStringList> mainComponentEntries(const QSqlDatabase& db, NamelessMain nameless) {
    const Result<QList<MainComponent>> mains = mainComponents(db);
    if (!mains)
        return mains.status();
    QStringList entries;
    for (const MainComponent& main : *mains) {
        // Only a null name gives the empty entry. An empty but non-null name still gives the
        // number and a blank.
        if (main.name.isNull() && nameless == NamelessMain::EmptyEntry)
            entries << QString();
        else
            entries << main.number + QLatin1Char(' ') + main.name;
    }
    // The stable sort keeps entries that compare equal, such as several empty ones, in read order.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

} // namespace component

/*
 * Caches component names in two hashes and answers lookups from memory. Main numbers are parsed to
 * integers, so spaces and leading zeros do not matter; sub numbers are compared after foldCase.
 * Lookups before a load find nothing and fall back to the number itself or a null string.
 */
#include "reports/ComponentNames.h"

#include "data/CaseFold.h"
#include "data/ComponentNumber.h"
#include "data/MainComponents.h"
#include "data/SubComponents.h"

namespace {

// " 012 " gives 12; text that is no whole number gives nothing.
std::optional<qint64> numberOf(const QString& mainNr) {
    bool ok = false;
    const qint64 number = mainNr.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

Status ComponentNames::loadMains(const QSqlDatabase& db) {
    m_main.clear();
    const Result<QList<component::MainComponent>> mains = component::mainComponents(db);
    if (!mains)
        return mains.status();
    // The first row of a number wins, as a filter positioned on it would show.
    for (const component::MainComponent& main : *mains) {
        if (const std::optional<qint64> number = numberOf(main.number);
            number && !m_main.contains(*number))
            m_main.insert(*number, main.name);
    }
    return Status::success();
}

Status ComponentNames::load(const QSqlDatabase& db) {
    // The sub names are cleared first, so a reload never mixes old sub names with new ones, even
    // when loadMains fails.
    m_sub.clear();
    if (Status status = loadMains(db); !status)
        return status;
    const Result<QList<component::SubComponent>> subs = component::subComponents(db);
    if (!subs)
        return subs.status();
    for (const component::SubComponent& sub : *subs) {
        const QString key = foldCase(sub.number);
        // As with the mains, the first sub component of a folded number keeps its name.
        if (!m_sub.contains(key))
            m_sub.insert(key, sub.name);
    }
    return Status::success();
}

QString ComponentNames::ComponentNameOf(const QString& number) const {
    if (component::level(number) > 1)
        return m_sub.value(foldCase(number), number);
    const std::optional<qint64> main = numberOf(number);
    if (!main)
        return number;
    const auto found = m_main.constFind(*main);
    return found == m_main.constEnd() ? number : *found;
}

QString ComponentNames::mainNameOf(const QString& mainNr) const {
    const std::optional<qint64> main = numberOf(mainNr);
    return main ? m_main.value(*main) : QString();
}

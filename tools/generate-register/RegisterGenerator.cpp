/*
 * Fills a new database with a random but repeatable register. A Generator seeded from the size
 * draws main and sub components, counters on some of them, calendar and running-hour jobs, history
 * for those jobs, suppliers, and spare parts with storage places. The steps run in a fixed order
 * inside one transaction, since later ones read what earlier ones kept: the component numbers, the
 * counters already inserted, the job list and the supplier names. Rows are gathered in memory per
 * table and inserted through one prepared statement per table, while a journal pause is held, and
 * a single mark follows.
 */
#include "RegisterGenerator.h"

#include "data/Dates.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "jobs/JobRules.h"
#include "runhours/TRunningHourFinder.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Main names are drawn with pick() and get the component's index appended, so two mains drawing
// the same name still differ.
const QStringList kMainNames = {"Main engine",
                                "Auxiliary engines",
                                "Steering gear",
                                "Separators",
                                "Boilers",
                                "Compressors",
                                "Cargo pumps",
                                "Ballast system",
                                "Fire fighting",
                                "Lifeboats",
                                "Deck cranes",
                                "Mooring winches",
                                "Refrigeration",
                                "Ventilation",
                                "Fresh water",
                                "Sewage plant",
                                "Switchboards",
                                "Navigation",
                                "Radio equipment",
                                "Bilge system",
                                "Livbåter og redningsutstyr",
                                "Kjøle- og fryseanlegg"};
const QStringList kPartNames = {
    "Cylinder unit", "Fuel pump",    "Turbocharger",    "Lube oil cooler", "Air filter",
    "Exhaust valve", "Starting air", "Governor",        "Bearing",         "Piston",
    "Seal kit",      "Motor",        "Pressure switch", "Heat exchanger",  "Control panel"};
const QStringList kJobNames = {"Overhaul",       "Inspect",         "Change oil",
                               "Replace filter", "Test alarms",     "Check clearances",
                               "Clean",          "Calibrate",       "Pressure test",
                               "Megger test",    "Skift smøreolje", "Kontroller lekkasje"};
const QStringList kAuthorities = {"DNV", "Sjøfartsdirektoratet", "Lloyd's Register", "ABS"};
const QStringList kPeople = {"Per Ølstad", "Jørgen Sæther", "Kaptein Åse Bø", "Ola Nordmann",
                             "Chief engineer"};
// Codes written as they stand into the job's type, department and interval-unit columns.
const QStringList kTypes = {"Kla", "Ser", "Bes", "Kon"};
const QStringList kDepartments = {"D", "M", "E"};
const QStringList kUnits = {"Days", "Mnds", "Years"};

class Generator {
public:
    // The generator is seeded from size.seed, so the same size and seed draw the same sequence and
    // thus the same rows.
    Generator(QSqlDatabase& db, const RegisterSize& size)
        : m_db(db), m_size(size), m_random(size.seed) {}

    Status run() {
        // A whole register at once: one mark in the journal instead of a row per row.
        return sql::inTransaction(m_db, [this] {
            {
                const journal::Pause pause(m_db);
                // Order matters: counters, jobs and spare parts draw from m_numbers filled by
                // components, jobs also looks up the counters already inserted, history needs
                // m_jobs, and spare parts pick from m_suppliers. The first failed step's Status is
                // returned from the transaction's function.
                for (Status (Generator::*step)() :
                     {&Generator::components, &Generator::counters, &Generator::jobs,
                      &Generator::history, &Generator::suppliers, &Generator::spareParts}) {
                    if (Status status = (this->*step)(); !status)
                        return status;
                }
            }
            return journal::mark(m_db, QStringLiteral("generated register"));
        });
    }

private:
    // pick draws uniformly from the list; between returns a value from low to high with both ends
    // included, e.g. between(1, 24) gives 1 to 24.
    const QString& pick(const QStringList& list) { return list.at(m_random.bounded(list.size())); }
    int between(int low, int high) { return low + m_random.bounded(high - low + 1); }
    QString isoDaysFromToday(int days) { return dates::toIso(dates::today().addDays(days)); }

    // The statement is prepared once and executed per row, with the row's values bound by
    // position. A failed prepare or exec returns the SQL text as the message, and rows already
    // executed stay inside the surrounding transaction.
    Status insertAll(const QString& text, const QList<QVariantList>& rows) {
        QSqlQuery query(m_db);
        if (!query.prepare(text))
            return Status::failure(text);
        for (const QVariantList& row : rows) {
            for (const QVariant& value : row)
                query.addBindValue(value);
            if (!query.exec())
                return Status::failure(text);
        }
        return Status::success();
    }

    Status components() {
        // About one main component per 25 in all, at least one and at most 880: 1000 components
        // give 40 mains and 960 sub components.
        const int mains = std::clamp(m_size.components / 25, 1, 880);
        QList<QVariantList> mainRows;
        for (int i = 0; i < mains; ++i) {
            // The first main is 112, the certificates; the rest count up from 101 and step over
            // 112, so index 11 gives 111, index 12 gives 113, and 880 mains end at 980, all three
            // digits.
            const int number = i == 0 ? 112 : 100 + i + (100 + i >= 112 ? 1 : 0);
            const QString name = number == 112 ? QStringLiteral("Certificates")
                                               : pick(kMainNames) + QStringLiteral(" %1").arg(i);
            mainRows.append({number, name});
            // A main component is its own main number.
            m_numbers.append({QString::number(number), QString::number(number)});
        }
        // Sub components hang below a random earlier component, at most five levels deep,
        // numbered as their parent's number, a full stop and a running part.
        QHash<QString, int> childCount;
        QList<QVariantList> subRows;
        // Runs until the total, mains included, reaches size.components; a count at or below the
        // number of mains adds no sub components.
        while (m_numbers.size() < m_size.components) {
            const auto& [parent, main] = m_numbers.at(m_random.bounded(m_numbers.size()));
            // A parent with four full stops is already five levels deep, so it is skipped and
            // another is drawn; its children would make a sixth level.
            if (parent.count(QLatin1Char('.')) >= 4)
                continue;
            // Each parent counts its own children, so the first two below 105 are 105.1 and 105.2.
            const QString number =
                parent + QLatin1Char('.') + QString::number(++childCount[parent]);
            subRows.append({main, number, pick(kPartNames), parent});
            m_numbers.append({number, main});
        }
        // Mains are inserted before the sub components, which name them as their CompNr.
        if (Status s = insertAll(
                QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"), mainRows);
            !s)
            return s;
        return insertAll(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten,"
                                        " ParentNodeNr) VALUES (?, ?, ?, ?)"),
                         subRows);
    }

    Status counters() {
        QList<QVariantList> rows;
        QSet<QString> taken;
        // Each draw counts against size.counters even when it hits a number already taken, so
        // fewer rows than asked for can come out. The second condition stops once every component
        // has a counter.
        for (int i = 0; i < m_size.counters && taken.size() < m_numbers.size(); ++i) {
            const QString number = m_numbers.at(m_random.bounded(m_numbers.size())).first;
            if (taken.contains(number))
                continue;
            taken.insert(number);
            // Running hours from 0 to 40000, last changed up to 60 days ago.
            rows.append({number, between(0, 40000), isoDaysFromToday(-between(0, 60))});
        }
        return insertAll(
            QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag, SistEndret) VALUES (?, ?, ?)"),
            rows);
    }

    Status jobs() {
        // Reads the counters just inserted into a lookup from component number to counter; below,
        // "0" is taken as no counter.
        const Result<counters::Lookup> findCounter = TRunningHourFinder::snapshotLookup(m_db);
        if (!findCounter)
            return findCounter.status();
        QList<QVariantList> rows;
        for (int i = 0; i < m_size.jobs; ++i) {
            const auto& [number, main] = m_numbers.at(m_random.bounded(m_numbers.size()));
            const QString counter = (*findCounter)(number);
            const QString mainNr = MainCompNrOf(number);
            const bool certificate = main == QLatin1String("112");
            // Only a component with a counter can get a running-hour job, and then about one in
            // three does.
            const bool runningHours = counter != QLatin1String("0") && m_random.bounded(3) == 0;
            const QString name = pick(kJobNames) + QStringLiteral(" ") + QString::number(i);
            const QString description =
                QStringLiteral("Follow the maker's instructions.\nRecord readings in the log.");
            if (runningHours) {
                // An interval of 500 to 8000 hours in steps of 500.
                const int interval = between(1, 16) * 500;
                // A running-hour job has IsDateJob 0, no due date or date interval, and falls due
                // at 1000 to 45000 hours.
                rows.append({number, mainNr, counter, 0, pick(kTypes), name, description,
                             pick(kDepartments), QVariant(), QVariant(), QStringLiteral("Mnds"),
                             between(1000, 45000), interval, 1, QVariant(), QVariant()});
            } else {
                // A calendar job has IsDateJob 1, is due from 90 days ago to 720 days ahead, and
                // has an interval of 1 to 24 of a random unit. Only jobs under main 112 get an
                // authority and an issue date.
                rows.append(
                    {number, mainNr, counter, 1, pick(kTypes), name, description,
                     pick(kDepartments), isoDaysFromToday(between(-90, 720)), between(1, 24),
                     pick(kUnits), 0, 0, 0, certificate ? QVariant(pick(kAuthorities)) : QVariant(),
                     certificate ? QVariant(isoDaysFromToday(-between(30, 1500))) : QVariant()});
            }
            // Kept in insertion order; history uses a job's position plus one as its JobbID.
            m_jobs.append({number, mainNr});
        }
        return insertAll(
            QStringLiteral("INSERT INTO Jobber (UNDERCOMPN, CompNr, HListGTID, IsDateJob, JobbType,"
                           " Jobbordre, Jobbdescr, Department, ForfDato, IntrvDato, AarMnd,"
                           " GangTForfall, IntrvGangTimer, GTimer, Myndighet, SUtstDato)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            rows);
    }

    Status history() {
        // Without jobs there is nothing to attach history to.
        if (m_jobs.isEmpty())
            return Status::success();
        QList<QVariantList> rows;
        for (int i = 0; i < m_size.history; ++i) {
            const int jobIndex = m_random.bounded(m_jobs.size());
            const auto& [number, mainNr] = m_jobs.at(jobIndex);
            // Dated up to 3650 days back. GTUtfoert holds running hours as text for about one
            // entry in three and an empty string otherwise.
            rows.append({jobIndex + 1, number, mainNr,
                         QStringLiteral("Done as planned. Parts replaced where worn."),
                         pick(kPeople), isoDaysFromToday(-between(1, 3650)),
                         m_random.bounded(3) == 0 ? QVariant(QString::number(between(500, 40000)))
                                                  : QVariant(QString())});
        }
        return insertAll(
            QStringLiteral("INSERT INTO Historikk (JobbID, UNDERCOMPN, CompNr, InfoHBleG,"
                           " HvemGJ, DatoUFRT, GTUtfoert) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            rows);
    }

    Status suppliers() {
        QList<QVariantList> rows;
        for (int i = 0; i < m_size.suppliers; ++i) {
            const QString name = QStringLiteral("Supplier %1 AS").arg(i + 1);
            // Names are kept so that spare parts name suppliers that were inserted.
            m_suppliers.append(name);
            rows.append({name, QStringLiteral("Kaiveien %1").arg(i + 1),
                         QStringLiteral("+47 70 %1").arg(between(100000, 999999)), QString(),
                         QStringLiteral("post%1@supplier.example").arg(i + 1),
                         QStringLiteral("Agent for several makers.\nOpen 08-16."),
                         QString::number(between(1000, 9999)), QStringLiteral("Ålesund")});
        }
        return insertAll(
            QStringLiteral("INSERT INTO Leverandoer (NAVN, ADRESSE, TELEFON, FAX, E_POST,"
                           " OTHERINF, PostNr, Kommune) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            rows);
    }

    Status spareParts() {
        QList<QVariantList> parts;
        QList<QVariantList> places;
        for (int i = 0; i < m_size.spareParts; ++i) {
            // Any component, main or sub, can be drawn, and more than once. About one part in five
            // gets true in KFSikkerhet.
            const QString number = m_numbers.at(m_random.bounded(m_numbers.size())).first;
            parts.append({number, pick(kPartNames) + QStringLiteral(" spare"),
                          QStringLiteral("SN-%1").arg(between(10000, 99999)), QStringLiteral("Std"),
                          QStringLiteral("Maker %1").arg(between(1, 40)), m_random.bounded(5) == 0,
                          m_suppliers.isEmpty() ? QVariant() : QVariant(pick(m_suppliers)),
                          QString()});
            // Zero to two storage places per part, each naming the part by its position plus one.
            for (int p = between(0, 2); p > 0; --p)
                places.append(
                    {QString::number(i + 1),
                     QStringLiteral("Store %1, shelf %2").arg(between(1, 4)).arg(between(1, 30))});
        }
        // Parts are inserted before the places that refer to them.
        if (Status s =
                insertAll(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, SerieNr, Type,"
                                         " Fabrikat, KFSikkerhet, Leverandoer, DivInfo)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          parts);
            !s)
            return s;
        return insertAll(QStringLiteral("INSERT INTO LagerPlasser (NAVN, LagerHvor) VALUES (?, ?)"),
                         places);
    }

    QSqlDatabase& m_db;
    RegisterSize m_size;
    QRandomGenerator m_random;
    QList<QPair<QString, QString>> m_numbers; // component number, its main number
    QList<QPair<QString, QString>> m_jobs;    // component number, CompNr of each job by ID
    // Supplier names from suppliers(), which spareParts() picks from.
    QStringList m_suppliers;
};

} // namespace

// A fresh Generator per call, so nothing drawn or kept carries over between registers.
Status generateRegister(QSqlDatabase& db, const RegisterSize& size) {
    return Generator(db, size).run();
}

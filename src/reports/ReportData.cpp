/*
 * Runs the SQL reads behind each report and turns each result row into a struct of texts, with the
 * date columns converted by dateOf into the user's short format. Each read first clears its output
 * vector and loads component names where its rows need them. It then passes its query to
 * forEachRow, which binds the parameters and calls a per-row lambda that appends to the vector. A
 * failing step returns its status at once, so the caller gets the status of the first step that
 * failed.
 */
#include "reports/ReportData.h"

#include "data/CaseFold.h"
#include "data/Dates.h"
#include "data/Sql.h"
#include "reports/ComponentNames.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace reportdata {

namespace {

// Runs a read and hands every row to `row`.
template <typename RowFn>
Status forEachRow(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                  RowFn row) {
    // Forward-only: each row is read once, in order, so the driver need not keep earlier rows.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A statement that fails returns its status before any row is passed on.
    if (Status status = sql::exec(query, text, params); !status)
        return status;
    while (query.next())
        row(query);
    return Status::success();
}

QString textOf(const QSqlQuery& query, int column) {
    return query.value(column).toString();
}

// Only the columns read through here are reformatted by dates::isoToText; the others are printed
// as stored.
QString dateOf(const QSqlQuery& query, int column) {
    return dates::isoToText(query.value(column));
}

} // namespace

Status readComponentList(const QSqlDatabase& db, std::vector<ComponentListRow>& rows) {
    rows.clear();
    ComponentNames names;
    // Only main component names are loaded, because each row names its main component.
    if (Status status = names.loadMains(db); !status)
        return status;
    // The subquery takes the sub component's first specification by rowid; with none it yields
    // NULL, which toInt turns into 0 and so into not critical. Sorting next by rowid keeps rows
    // that share a number in table order.
    return forEachRow(
        db,
        QStringLiteral("SELECT u.CompNr, u.UnderKompNr, u.Teksten,"
                       " (SELECT s.KriftiskFSikkerhet FROM Spesifikasjoner s"
                       "  WHERE s.UnderKompNr = u.UnderKompNr ORDER BY s.rowid LIMIT 1)"
                       " FROM UnderComp u ORDER BY u.UnderKompNr, u.rowid"),
        {}, [&](const QSqlQuery& query) {
            const QString mainNr = textOf(query, 0);
            rows.push_back({mainNr, names.mainNameOf(mainNr), textOf(query, 1), textOf(query, 2),
                            query.value(3).toInt() != 0});
        });
}

Status readJobOrders(const QSqlDatabase& db, const JobOrderFilter& filter,
                     std::vector<JobOrderRow>& rows) {
    rows.clear();
    ComponentNames names;
    if (Status status = names.load(db); !status)
        return status;
    // date() reads a stored time of day as its day; an empty date is never due.
    QString where = QStringLiteral("(GangTForfall = 0 AND date(ForfDato) <= ?)");
    // The date is bound first because its placeholder comes first, and the hours bind to the
    // second. Example: with hoursBy 5000 the read also selects jobs whose GangTForfall is from 1
    // to 5000.
    QVariantList params = {dates::toIso(filter.dueBy)};
    if (filter.hoursBy) {
        where += QStringLiteral(" OR (GangTForfall > 0 AND GangTForfall <= ?)");
        params << *filter.hoursBy;
    }
    // Only the built condition is placed in the text through %1; the date and the hours stay bound
    // parameters.
    return forEachRow(
        db,
        QStringLiteral("SELECT UNDERCOMPN, JobbType, Department, GangTForfall, IntrvGangTimer,"
                       " Jobbordre, Jobbdescr, ForfDato, IntrvDato, AarMnd"
                       " FROM Jobber WHERE %1 ORDER BY ID")
            .arg(where),
        params, [&](const QSqlQuery& query) {
            const QString component = textOf(query, 0);
            rows.push_back({component, names.ComponentNameOf(component), textOf(query, 1),
                            textOf(query, 2), textOf(query, 3), textOf(query, 4), textOf(query, 5),
                            textOf(query, 6), dateOf(query, 7), textOf(query, 8),
                            textOf(query, 9)});
        });
}

Status readCertificates(const QSqlDatabase& db, std::vector<CertificateRow>& rows) {
    rows.clear();
    // Maps each folded number to a row index. A later row with the same folded number replaces the
    // earlier entry, so jobs are spread below by comparing numbers, not by this index alone.
    QHash<QString, std::size_t> byNumber;
    // CompNr is text: compared with the number 112 it matches the text "112".
    if (Status status = forEachRow(
            db,
            QStringLiteral("SELECT UnderKompNr, Teksten FROM UnderComp WHERE CompNr = 112"
                           " ORDER BY UnderKompNr, rowid"),
            {},
            [&](const QSqlQuery& query) {
                rows.push_back({textOf(query, 0), textOf(query, 1), {}});
                byNumber.insert(foldCase(rows.back().number), rows.size() - 1);
            });
        !status)
        return status;
    return forEachRow(
        db,
        QStringLiteral("SELECT UNDERCOMPN, ForfDato, IntrvDato, AarMnd, Myndighet, SUtstDato,"
                       " Jobbordre FROM Jobber WHERE UNDERCOMPN IN"
                       " (SELECT UnderKompNr FROM UnderComp WHERE CompNr = 112) ORDER BY ID"),
        {}, [&](const QSqlQuery& query) {
            // The numbers compare case-blind: a job under "112.a" belongs to "112.A".
            const auto owner = byNumber.constFind(foldCase(textOf(query, 0)));
            // A job whose folded number matches no sub component row is dropped.
            if (owner == byNumber.constEnd())
                return;
            // One job is built and then copied into every row it belongs to.
            const CertificateJob job{dateOf(query, 1), textOf(query, 2), textOf(query, 3),
                                     textOf(query, 4), dateOf(query, 5), textOf(query, 6)};
            // Sub components that share a number share their jobs, as a filter on the
            // number would show them.
            for (CertificateRow& row : rows)
                if (foldCase(row.number) == owner.key())
                    row.jobs.push_back(job);
        });
}

Status readSuppliers(const QSqlDatabase& db, std::vector<SupplierRow>& rows) {
    rows.clear();
    return forEachRow(
        db,
        QStringLiteral("SELECT NAVN, ADRESSE, TELEFON, FAX, E_POST FROM Leverandoer ORDER BY ID"),
        {}, [&](const QSqlQuery& query) {
            rows.push_back({textOf(query, 0), textOf(query, 1), textOf(query, 2), textOf(query, 3),
                            textOf(query, 4)});
        });
}

Status readSpareParts(const QSqlDatabase& db, std::vector<SparePartRow>& rows) {
    rows.clear();
    return forEachRow(
        db,
        QStringLiteral("SELECT SerieNr, Type, Navn, Leverandoer, KFSikkerhet FROM ResDeler"
                       " ORDER BY ID"),
        {}, [&](const QSqlQuery& query) {
            rows.push_back({textOf(query, 0), textOf(query, 1), textOf(query, 2), textOf(query, 3),
                            query.value(4).toInt() != 0});
        });
}

Status readCounters(const QSqlDatabase& db, std::vector<CounterRow>& rows) {
    rows.clear();
    ComponentNames names;
    if (Status status = names.load(db); !status)
        return status;
    return forEachRow(db, QStringLiteral("SELECT CompNr, Idag FROM Gangtimer ORDER BY Id"), {},
                      [&](const QSqlQuery& query) {
                          const QString number = textOf(query, 0);
                          rows.push_back({number, names.ComponentNameOf(number), textOf(query, 1)});
                      });
}

Status readHistory(const QSqlDatabase& db, const HistoryFilter& filter,
                   std::vector<HistoryRow>& rows) {
    rows.clear();
    ComponentNames names;
    if (Status status = names.load(db); !status)
        return status;
    // The range of days, and CompNr compared as a number (as text '60' sorts above '112').
    const HistoryFilter::Condition condition = filter.condition();
    // Within a component the rows sort by DatoUFRT as stored and then by ID for entries on the
    // same day.
    return forEachRow(db,
                      QStringLiteral("SELECT UNDERCOMPN, HvemGJ, InfoHBleG, DatoUFRT FROM Historikk"
                                     " WHERE %1 ORDER BY UNDERCOMPN, DatoUFRT, ID")
                          .arg(condition.where),
                      condition.params, [&](const QSqlQuery& query) {
                          const QString component = textOf(query, 0);
                          rows.push_back({component, names.ComponentNameOf(component),
                                          textOf(query, 1), textOf(query, 2), dateOf(query, 3)});
                      });
}

} // namespace reportdata

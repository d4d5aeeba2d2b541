/*
 * Builds the pages of one vessel: an overview with its counts and links, a component's
 * specification, a counter's chart of readings, and lists of its jobs, history, parts, components,
 * counters, postponements and journal. vesselPage picks the page from the path's rest. Each list
 * is described by listOf as a title, a ListLayout and the fields its links keep, then read by
 * readList and drawn by listHtml. The SqlText that bound parameters while the FROM clause was
 * built is the one readList gets, so the placeholders and their values stay together. Every
 * successful page gets the vessel's name in its title and a crumb link back to the overview.
 */
#include "office/VesselPages.h"

#include "office/FleetSummary.h"
#include "office/Html.h"
#include "office/JobColumns.h"
#include "office/JobConditions.h"
#include "office/ReadingChart.h"

namespace office {

namespace {

// A list of the vessel: its rows, its page's title and the fields its links keep.
struct VesselList {
    // The page's title, which may differ from the layout's: history and parts keep a generic
    // layout title while this one names the component the page is narrowed to.
    QString title;
    ListLayout layout;
    // Query fields handed to listHtml for the list's links; it holds nr when the page names a
    // component, so the narrowing is kept as the user moves through the list.
    QList<QPair<QString, QString>> context;
};

// `vessel` is a placeholder already bound in the caller's SqlText, not a number; the clause ends
// in a WHERE so that callers can append conditions beginning with AND.
QByteArray jobsOf(const QByteArray& vessel) {
    return "FROM quorvel.\"Jobber\" j WHERE j.vessel_id = " + vessel;
}

// The component a list is narrowed to, when its page names one.
QByteArray ofComponent(SqlText& sql, const QByteArray& column, const QString& nr) {
    // Binds `nr` into the same SqlText as the rest of the query, so it must be the SqlText that
    // readList later gets; an empty nr adds nothing and binds nothing.
    return nr.isEmpty() ? QByteArray() : " AND " + column + " = " + sql.bind(nr);
}

// A postponement's due value before or after (`side` "Gammel" or "Ny"): a calendar job's
// date, or a running-hour job's hours.
QByteArray postponedDue(const QByteArray& side) {
    // The date wins when both are set; only when it is null do the hours show, as text, so 1200
    // hours reads "1200 hours".
    return "coalesce(u.\"" + side + "ForfDato\", u.\"" + side + "GangTForfall\" || ' hours')";
}

// Every postponement the ship made, with the job it moved (gone when the job was deleted
// since). On the ship only a user who may approve can postpone a job while users are kept;
// a postponement without a name was made on a register without users, so nobody approved it.
VesselList postponements(const QByteArray& vessel) {
    // The LEFT JOIN keeps postponements whose job is gone, and their job cell then reads like
    // "Deleted job 42". JobbID is cast to text because jobs are matched on their text row_key. The
    // trailing flag is set here, as on the other lists sorted by a date or a sequence number.
    return {QStringLiteral("Postponements"),
            {QStringLiteral("Postponements"),
             {{"job", QStringLiteral("Job"),
               "coalesce(j.\"Jobbordre\", 'Deleted job ' || u.\"JobbID\")"},
              {"component", QStringLiteral("Component"), "j.\"UNDERCOMPN\"", Cell::Component},
              {"from", QStringLiteral("Due before"), postponedDue("Gammel"), Cell::Date},
              {"to", QStringLiteral("Due after"), postponedDue("Ny"), Cell::Date},
              {"who", QStringLiteral("By"), "u.\"Hvem\""},
              {"when", QStringLiteral("When"), "u.\"Tidspunkt\"", Cell::Date},
              {"reason", QStringLiteral("Reason"), "u.\"Grunn\""},
              {"approved", QStringLiteral("Approved"),
               "CASE WHEN coalesce(u.\"Hvem\", '') <> '' THEN 'Yes' ELSE 'No' END"}},
             "FROM quorvel.\"Utsettelser\" u LEFT JOIN quorvel.\"Jobber\" j"
             " ON j.vessel_id = u.vessel_id AND j.row_key = u.\"JobbID\"::text"
             " WHERE u.vessel_id = " +
                 vessel,
             "u.vessel_id",
             "''",
             {"j.\"Jobbordre\"", "j.\"UNDERCOMPN\"", "u.\"Hvem\"", "u.\"Grunn\""},
             "when",
             true},
            {}};
}

// Answers the list that `rest` names, or nothing for an unknown rest, which vesselPage turns into
// a 404. Only jobs, history and parts are narrowed by `nr`; the other job lists still carry it in
// their link fields, while components, counters, postponements and changes keep no link fields.
std::optional<VesselList> listOf(SqlText& sql, const QByteArray& rest, const QByteArray& vessel,
                                 const QString& nr, const QDate& today) {
    const QList<QPair<QString, QString>> context =
        nr.isEmpty() ? QList<QPair<QString, QString>>{}
                     : QList<QPair<QString, QString>>{{QStringLiteral("nr"), nr}};
    // Every job list shares the job columns and filter and is scoped by j.vessel_id; only its
    // title, FROM clause and sort key vary.
    const auto jobs = [&](const QString& title, const QByteArray& from, const char* sort) {
        return VesselList{
            title, {title, jobColumns(), from, "j.vessel_id", "''", jobFilter(), sort}, context};
    };
    // Overdue jobs come from overdueJobs as a subquery aliased j; "WHERE true" makes this FROM
    // clause end in a WHERE like those of the other lists.
    if (rest == "/overdue")
        return jobs(QStringLiteral("Overdue jobs"),
                    "FROM " + overdueJobs(sql, today, "vessel_id = " + vessel) + " j WHERE true",
                    "due");
    // The span in the title comes from kDueSoonDays, the same constant the overview prints beside
    // its count.
    if (rest == "/duesoon")
        return jobs(QStringLiteral("Jobs due within %1 days").arg(kDueSoonDays),
                    jobsOf(vessel) + " AND " + dueSoon(sql, today), "due");
    if (rest == "/certificates")
        return jobs(QStringLiteral("Certificates by expiry"),
                    jobsOf(vessel) + " AND " + certificateJob(), "due");
    if (rest == "/jobs")
        return jobs(nr.isEmpty() ? QStringLiteral("Jobs") : QStringLiteral("Jobs of %1").arg(nr),
                    jobsOf(vessel) + ofComponent(sql, "j.\"UNDERCOMPN\"", nr), "due");
    // History is sorted by the date done with the trailing flag set, and is narrowed on
    // h.UNDERCOMPN when nr is given.
    if (rest == "/history")
        return VesselList{
            nr.isEmpty() ? QStringLiteral("History") : QStringLiteral("History of %1").arg(nr),
            {QStringLiteral("History"),
             {{"done", QStringLiteral("Done on"), "h.\"DatoUFRT\"", Cell::Date},
              {"component", QStringLiteral("Component"), "h.\"UNDERCOMPN\"", Cell::Component},
              {"what", QStringLiteral("What was done"), "h.\"InfoHBleG\""},
              {"who", QStringLiteral("Done by"), "h.\"HvemGJ\""},
              {"hours", QStringLiteral("At hours"), "h.\"GTUtfoert\""}},
             "FROM quorvel.\"Historikk\" h WHERE h.vessel_id = " + vessel +
                 ofComponent(sql, "h.\"UNDERCOMPN\"", nr),
             "h.vessel_id",
             "''",
             {"h.\"UNDERCOMPN\"", "h.\"InfoHBleG\"", "h.\"HvemGJ\""},
             "done",
             true},
            context};
    // Spare parts are sorted by name without the trailing flag, as are components and counters.
    if (rest == "/parts")
        return VesselList{
            nr.isEmpty() ? QStringLiteral("Spare parts")
                         : QStringLiteral("Spare parts of %1").arg(nr),
            {QStringLiteral("Spare parts"),
             {{"component", QStringLiteral("Component"), "r.\"UnderCompN\"", Cell::Component},
              {"name", QStringLiteral("Name"), "r.\"Navn\""},
              {"serial", QStringLiteral("Serial number"), "r.\"SerieNr\""},
              {"type", QStringLiteral("Type"), "r.\"Type\""},
              {"make", QStringLiteral("Make"), "r.\"Fabrikat\""},
              {"supplier", QStringLiteral("Supplier"), "r.\"Leverandoer\""}},
             "FROM quorvel.\"ResDeler\" r WHERE r.vessel_id = " + vessel +
                 ofComponent(sql, "r.\"UnderCompN\"", nr),
             "r.vessel_id",
             "''",
             {"r.\"UnderCompN\"", "r.\"Navn\"", "r.\"SerieNr\"", "r.\"Type\"", "r.\"Fabrikat\""},
             "name"},
            context};
    if (rest == "/components")
        return VesselList{
            QStringLiteral("Components"),
            {QStringLiteral("Components"),
             {{"number", QStringLiteral("Number"), "c.\"UnderKompNr\"", Cell::Component},
              {"name", QStringLiteral("Name"), "c.\"Teksten\""},
              {"parent", QStringLiteral("Under"), "c.\"ParentNodeNr\"", Cell::Component}},
             "FROM quorvel.\"UnderComp\" c WHERE c.vessel_id = " + vessel,
             "c.vessel_id",
             "''",
             {"c.\"UnderKompNr\"", "c.\"Teksten\""},
             "number"},
            {}};
    // Each counter's current hours; its readings over time are on the separate /counter page.
    if (rest == "/counters")
        return VesselList{
            QStringLiteral("Running-hour counters"),
            {QStringLiteral("Counters"),
             {{"counter", QStringLiteral("Counter"), "g.\"CompNr\"", Cell::Counter},
              {"hours", QStringLiteral("Hours"), "g.\"Idag\""},
              {"changed", QStringLiteral("Last changed"), "g.\"SistEndret\"", Cell::Date}},
             "FROM quorvel.\"Gangtimer\" g WHERE g.vessel_id = " + vessel,
             "g.vessel_id",
             "''",
             {"g.\"CompNr\""},
             "counter"},
            {}};
    if (rest == "/postponements")
        return postponements(vessel);
    // The vessel's journal of applied changes, sorted by its sequence number with the trailing
    // flag set.
    if (rest == "/changes")
        return VesselList{QStringLiteral("Change log"),
                          {QStringLiteral("Changes"),
                           {{"seq", QStringLiteral("No."), "l.seq"},
                            {"at", QStringLiteral("When"), "l.at", Cell::Date},
                            {"who", QStringLiteral("Who"), "l.user_name"},
                            {"table", QStringLiteral("Table"), "l.table_name"},
                            {"op", QStringLiteral("Change"), "l.op"},
                            {"row", QStringLiteral("Row"), "l.row_key"}},
                           "FROM quorvel.journal l WHERE l.vessel_id = " + vessel,
                           "l.vessel_id",
                           "''",
                           {"l.user_name", "l.table_name", "l.op", "l.row_key"},
                           "seq",
                           true},
                          {}};
    // Any other rest, such as a trailing slash or an unknown word, gives no list.
    return std::nullopt;
}

// Builds the vessel's landing page. The counts come from fleetSummary for every vessel the user
// sees, and only this vessel's entry is used; if the read fails or the vessel is not among them,
// the counts are left out and only the links show.
QString overview(PageContext& page, int vesselId) {
    const QString base = QStringLiteral("/vessel/%1").arg(vesselId);
    QString counts;
    const Result<QList<VesselSummary>> fleet = fleetSummary(page.db, page.session.user, page.today);
    for (const VesselSummary& vessel : fleet.valueOr({})) {
        // The text names its placeholders in the order %1, %2, %4, %3, %5, while the arguments are
        // given as overdue, due soon, certificates and then the two day spans, so each span lands
        // beside its own count.
        if (vessel.id == vesselId)
            counts = QStringLiteral("<ul class=\"counts\"><li>%1 overdue jobs</li>"
                                    "<li>%2 jobs due within %4 days</li>"
                                    "<li>%3 certificates expiring within %5 days</li></ul>")
                         .arg(QString::number(vessel.overdue), QString::number(vessel.dueSoon),
                              QString::number(vessel.certificates), QString::number(kDueSoonDays),
                              QString::number(kCertificateDays));
    }
    // Each link sits under the vessel's base path; for vessel 7 the first link is
    // /vessel/7/overdue.
    const auto item = [&](const char* path, const char* text) {
        return QStringLiteral("<li>") +
               html::link(base + QLatin1String(path), QLatin1String(text)) +
               QStringLiteral("</li>");
    };
    // Each link here is a path that listOf answers, so a link added here needs its own case there.
    return counts + QStringLiteral("<nav aria-label=\"Vessel\"><ul>") +
           item("/overdue", "Overdue jobs") + item("/duesoon", "Jobs due soon") +
           item("/certificates", "Certificates by expiry") + item("/components", "Components") +
           item("/jobs", "All jobs") + item("/history", "History") + item("/parts", "Spare parts") +
           item("/counters", "Running-hour counters") + item("/postponements", "Postponements") +
           item("/changes", "Change log") + QStringLiteral("</ul></nav>");
}

// Shows one component's specification and links to its jobs, history and parts. The LEFT JOIN
// keeps a component that has no specification row, LIMIT 1 takes one row when several
// specifications match, and an unknown number gives a 404.
PageOut componentPage(PageContext& page, int vesselId, const QString& nr) {
    SqlText sql;
    const QByteArray vessel = sql.bind(qint64(vesselId));
    const QByteArray number = sql.bind(nr);
    const Result<pg::Rows> rows =
        page.db.query("SELECT c.\"Teksten\", s.\"SerieNr\", s.\"Fabrikat\","
                      " s.\"KriftiskFSikkerhet\", s.\"DivInfo\" FROM quorvel.\"UnderComp\" c"
                      " LEFT JOIN quorvel.\"Spesifikasjoner\" s ON s.vessel_id = c.vessel_id"
                      " AND s.\"UnderKompNr\" = c.\"UnderKompNr\" WHERE c.vessel_id = " +
                          vessel + " AND c.\"UnderKompNr\" = " + number + " LIMIT 1",
                      sql.params());
    if (!rows)
        return failedRead(rows.status());
    if (rows->count() == 0)
        return notFound();
    // Each field shows its column of the single row, escaped as HTML; column 0, the component's
    // name, goes into the title instead.
    const auto field = [&](const char* label, int column) {
        return QStringLiteral("<dt>%1</dt><dd>%2</dd>")
            .arg(QLatin1String(label), html::escape(rows->text(0, column)));
    };
    const QString base = QStringLiteral("/vessel/%1").arg(vesselId);
    // The links keep the component as a percent-encoded ?nr=..., which vesselPage reads back to
    // narrow those lists.
    const QString query = QLatin1Char('?') + encodeForm({{QStringLiteral("nr"), nr}});
    return {200, nr + QLatin1Char(' ') + rows->text(0, 0),
            QStringLiteral("<h2>Specification</h2><dl>") + field("Serial number", 1) +
                field("Make", 2) + field("Critical for safety", 3) + field("Other", 4) +
                QStringLiteral("</dl><ul>") + QStringLiteral("<li>") +
                html::link(base + QStringLiteral("/jobs") + query, QStringLiteral("Jobs")) +
                QStringLiteral("</li><li>") +
                html::link(base + QStringLiteral("/history") + query, QStringLiteral("History")) +
                QStringLiteral("</li><li>") +
                html::link(base + QStringLiteral("/parts") + query, QStringLiteral("Spare parts")) +
                QStringLiteral("</li></ul>")};
}

// Shows a counter's readings twice: as a chart of up to its 200 newest readings and as a list read
// through readList. Both use the same FROM clause and the parameters bound into it.
PageOut counterPage(PageContext& page, int vesselId, const QString& nr) {
    SqlText sql;
    const QByteArray from =
        "FROM quorvel.\"GangtimerLogg\" r WHERE r.vessel_id = " + sql.bind(qint64(vesselId)) +
        " AND r.\"CompNr\" = " + sql.bind(nr);
    // Newest first, so that LIMIT keeps the latest 200 readings.
    const Result<pg::Rows> readings = page.db.query("SELECT r.\"Dato\", r.\"Idag\" " + from +
                                                        " ORDER BY r.\"Dato\" DESC LIMIT 200",
                                                    sql.params());
    if (!readings)
        return failedRead(readings.status());
    QList<Reading> points;
    // Walked backwards so that the chart gets its points oldest first; left(10) keeps the
    // YYYY-MM-DD part of the date text.
    for (int row = readings->count() - 1; row >= 0; --row)
        points << Reading{QDate::fromString(readings->text(row, 0).left(10), Qt::ISODate),
                          readings->integer(row, 1)};
    // Sorted by the reading date with the trailing flag set, as on the other date-sorted lists.
    ListLayout layout{QStringLiteral("Readings"),
                      {{"date", QStringLiteral("Date"), "r.\"Dato\"", Cell::Date},
                       {"hours", QStringLiteral("Hours"), "r.\"Idag\""},
                       {"entered", QStringLiteral("Entered"), "r.\"Registrert\"", Cell::Date}},
                      from,
                      "r.vessel_id",
                      "''",
                      {"r.\"Dato\""},
                      "date",
                      true};
    const ListRequest request = listRequest(page.query, layout);
    // readList gets the same SqlText whose parameters the chart query used, so the placeholders in
    // `from` still match their values.
    const Result<ListRows> rows = readList(page.db, sql, layout, request);
    if (!rows)
        return failedRead(rows.status());
    // The list's links go to /vessel/<id>/counter with nr kept, so they stay on this counter.
    return {200, QStringLiteral("Counter %1").arg(nr),
            readingChart(points, page.settings.dateFormat) +
                listHtml(layout, request, *rows,
                         {QStringLiteral("/vessel/%1/counter").arg(vesselId),
                          {{QStringLiteral("nr"), nr}},
                          page.settings.dateFormat})};
}

} // namespace

// Dispatches on `rest`: an empty rest gives the overview, /component and /counter have pages of
// their own, and anything else goes to listOf.
PageOut vesselPage(PageContext& page, int vesselId, const QString& vesselName,
                   const QByteArray& rest) {
    // The component or counter number from the query, cut to kFilterLength characters; when it is
    // absent it is an empty string.
    const QString nr = page.query.value(QStringLiteral("nr")).left(kFilterLength);
    PageOut out;
    if (rest.isEmpty())
        out = {200, QString(), overview(page, vesselId)};
    else if (rest == "/component")
        out = componentPage(page, vesselId, nr);
    else if (rest == "/counter")
        out = counterPage(page, vesselId, nr);
    else {
        // The vessel id is bound first, before listOf binds anything more, and the same SqlText
        // goes to readList so that its parameters match the text.
        SqlText sql;
        const QByteArray vessel = sql.bind(qint64(vesselId));
        const std::optional<VesselList> list = listOf(sql, rest, vessel, nr, page.today);
        // An unknown path answers the plain not-found page.
        if (!list)
            return notFound();
        const ListRequest request = listRequest(page.query, list->layout);
        const Result<ListRows> rows = readList(page.db, sql, list->layout, request);
        if (!rows)
            return failedRead(rows.status());
        // The list's links point back at this same path and carry the list's link fields.
        out = {200, list->title,
               listHtml(list->layout, request, *rows,
                        {QStringLiteral("/vessel/%1").arg(vesselId) + QString::fromLatin1(rest),
                         list->context, page.settings.dateFormat})};
    }
    // Only successful pages get the vessel name and the crumb; error pages keep their own title
    // and body. An empty title, as on the overview, becomes the vessel name alone; otherwise it
    // reads like "<vessel>: Overdue jobs".
    if (out.status == 200) {
        out.title =
            out.title.isEmpty() ? vesselName : vesselName + QStringLiteral(": ") + out.title;
        out.body = QStringLiteral("<p class=\"crumbs\">") +
                   html::link(QStringLiteral("/vessel/%1").arg(vesselId), vesselName) +
                   QStringLiteral("</p>") + out.body;
    }
    return out;
}

} // namespace office

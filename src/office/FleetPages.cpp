/*
 * Builds two pages of the office site: the fleet table and the fleet-wide job search. fleetPage
 * renders one table row per vessel, in the order fleetSummary returns them, and each count links
 * to that vessel's list. searchPage always shows its form filled with the request's filters. Only
 * when a filter is set does it build SQL from the job conditions and hand it to the shared list
 * reader and renderer. A failed read returns failedRead's page instead.
 */
#include "office/FleetPages.h"

#include "office/FleetSummary.h"
#include "office/Html.h"
#include "office/JobColumns.h"
#include "office/JobConditions.h"

namespace office {

namespace {

// E.g. vessel 4, "overdue" and count 3 give a link to /vessel/4/overdue showing 3, labelled "3
// overdue jobs" for screen readers. `list` is inserted unescaped; every caller passes a literal.
QString countLink(int vesselId, const char* list, qint64 count, const QString& what) {
    return QStringLiteral("<a href=\"/vessel/%1/%2\" aria-label=\"%3 %4\">%3</a>")
        .arg(QString::number(vesselId), QLatin1String(list), QString::number(count),
             html::escape(what));
}

// The date is shown in the user's date format with " UTC" added. A silent vessel keeps its date,
// with the warning after it.
QString lastPackage(const VesselSummary& vessel, const QString& format) {
    if (vessel.lastPackageAt.isEmpty())
        return QStringLiteral("<span class=\"warn\">Nothing received</span>");
    const QString when = html::escape(shownDate(vessel.lastPackageAt, format) + " UTC");
    if (!vessel.silent)
        return when;
    return QStringLiteral("%1 <span class=\"warn\">Nothing for %2 days or more</span>")
        .arg(when, QString::number(kSilentDays));
}

QString chain(const VesselSummary& vessel) {
    // chainVerified has three states: nothing means never checked, true means verified, false
    // means broken.
    if (!vessel.chainVerified)
        return QStringLiteral("Not checked");
    return *vessel.chainVerified ? QStringLiteral("Verified")
                                 : QStringLiteral("<span class=\"warn\">Failed</span>");
}

} // namespace

PageOut fleetPage(PageContext& page) {
    const Result<QList<VesselSummary>> fleet = fleetSummary(page.db, page.session.user, page.today);
    if (!fleet)
        return failedRead(fleet.status());
    QString rows;
    // Vessel names reach the markup through html::link, which escapes them.
    for (const VesselSummary& vessel : *fleet) {
        rows += QStringLiteral("<tr><th scope=\"row\">%1</th><td>%2</td><td>%3</td><td>%4</td>"
                               "<td>%5</td><td>%6</td></tr>")
                    .arg(html::link(QStringLiteral("/vessel/%1").arg(vessel.id), vessel.name),
                         countLink(vessel.id, "overdue", vessel.overdue, "overdue jobs"),
                         countLink(vessel.id, "duesoon", vessel.dueSoon, "jobs due soon"),
                         countLink(vessel.id, "certificates", vessel.certificates,
                                   "certificates expiring"),
                         lastPackage(vessel, page.settings.dateFormat), chain(vessel));
    }
    // An empty fleet gets one cell spanning all six columns.
    if (fleet->isEmpty())
        rows = QStringLiteral("<tr><td colspan=\"6\">No vessels to show.</td></tr>");
    return {200, QStringLiteral("Fleet"),
            QStringLiteral("<div class=\"scroll\"><table class=\"fleet\"><caption>Every vessel, "
                           "worst first</caption><thead><tr><th scope=\"col\">Vessel</th>"
                           "<th scope=\"col\">Overdue jobs</th>"
                           "<th scope=\"col\">Due within %1 days</th>"
                           "<th scope=\"col\">Certificates expiring within %2 days</th>"
                           "<th scope=\"col\">Last package</th>"
                           "<th scope=\"col\">Chain of changes</th></tr></thead>"
                           "<tbody>%3</tbody></table></div>")
                .arg(QString::number(kDueSoonDays), QString::number(kCertificateDays), rows)};
}

PageOut searchPage(PageContext& page) {
    // Both text filters are cut to kFilterLength characters, the same limit as the inputs'
    // maxlength.
    const QString job = page.query.value(QStringLiteral("job")).left(kFilterLength);
    const QString component = page.query.value(QStringLiteral("component")).left(kFilterLength);
    QString status = page.query.value(QStringLiteral("status"));
    // Any other status, including a missing one, becomes "any". Only the three option values
    // therefore reach the SQL and the links.
    if (status != QLatin1String("overdue") && status != QLatin1String("duesoon"))
        status = QStringLiteral("any");
    const auto option = [&](const char* value, const char* text) {
        return QStringLiteral("<option value=\"%1\"%2>%3</option>")
            .arg(QLatin1String(value),
                 status == QLatin1String(value) ? QStringLiteral(" selected") : QString(),
                 QLatin1String(text));
    };
    QString body =
        QStringLiteral(
            "<form method=\"get\" action=\"/search\" class=\"search\" role=\"search\">"
            "<p><label for=\"job\">Job name</label> <input id=\"job\" name=\"job\" type=\"search\""
            " maxlength=\"%1\" value=\"%2\"></p><p><label for=\"component\">Component name or"
            " number</label> <input id=\"component\" name=\"component\" type=\"search\""
            " maxlength=\"%1\" value=\"%3\"></p><p><label for=\"status\">Status</label>"
            " <select id=\"status\" name=\"status\">%4%5%6</select></p>"
            "<p><button type=\"submit\">Search the fleet</button></p></form>")
            .arg(QString::number(kFilterLength), html::escape(job), html::escape(component),
                 option("any", "Any"), option("overdue", "Overdue"), option("duesoon", "Due soon"));
    // With no filter set, the form is shown alone and the database is not read.
    if (job.isEmpty() && component.isEmpty() && status == QLatin1String("any"))
        return {200, QStringLiteral("Search the fleet"), body};

    SqlText sql;
    // For overdue jobs the rows come from the overdueJobs subquery, itself limited to the user's
    // vessels; otherwise they come straight from the job table. Both are named j for the
    // conditions below.
    QByteArray from =
        status == QLatin1String("overdue")
            ? "FROM " +
                  overdueJobs(sql, page.today, seenVessels(sql, page.session.user, "vessel_id")) +
                  " j"
            : "FROM quorvel.\"Jobber\" j";
    // The vessel join supplies the vessel's name. The visibility condition is applied again on j
    // in both cases.
    from += " JOIN quorvel.vessel v ON v.id = j.vessel_id WHERE " +
            seenVessels(sql, page.session.user, "j.vessel_id");
    if (status == QLatin1String("duesoon"))
        from += " AND " + dueSoon(sql, page.today);
    // Plain text, looked for with strpos: nothing typed is a pattern.
    if (!job.isEmpty())
        from += " AND strpos(lower(coalesce(j.\"Jobbordre\", '') || ' ' ||"
                " coalesce(j.\"Jobbdescr\", '')), " +
                sql.bind(job.toLower()) + ") > 0";
    // A component matches on the job's own component text, or on the text of that vessel's
    // component with the same number. One bound value serves both strpos calls.
    if (!component.isEmpty()) {
        const QByteArray text = sql.bind(component.toLower());
        from += " AND (strpos(lower(coalesce(j.\"UNDERCOMPN\", '')), " + text +
                ") > 0 OR EXISTS (SELECT 1 FROM quorvel.\"UnderComp\" c"
                " WHERE c.vessel_id = j.vessel_id AND c.\"UnderKompNr\" = j.\"UNDERCOMPN\""
                " AND strpos(lower(coalesce(c.\"Teksten\", '')), " +
                text + ") > 0))";
    }
    // The list puts a Vessel column before the job columns shared with the other job lists.
    ListLayout layout{
        QStringLiteral("Jobs found"),
        QList<ListColumn>{{"vessel", QStringLiteral("Vessel"), "v.name", Cell::Vessel}} +
            jobColumns(),
        from,
        "j.vessel_id",
        "v.name",
        jobFilter(),
        "due",
        false};
    const ListRequest request = listRequest(page.query, layout);
    // readList gets the same SqlText, so the values bound above go with the query.
    const Result<ListRows> rows = readList(page.db, sql, layout, request);
    if (!rows)
        return failedRead(rows.status());
    // The filters passed on are the cut and normalised ones, not the raw query.
    body += listHtml(layout, request, *rows,
                     {QStringLiteral("/search"),
                      {{QStringLiteral("job"), job},
                       {QStringLiteral("component"), component},
                       {QStringLiteral("status"), status}},
                      page.settings.dateFormat});
    return {200, QStringLiteral("Search the fleet"), body};
}

} // namespace office

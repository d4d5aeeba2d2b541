// The fleet pages as the office's people meet them, answered in process: who sees what,
// the counts and lists behind the fleet page, signing in and out, and bad input.
#include "FleetData.h"
#include "OfficeFixture.h"
#include "office/ChainState.h"
#include "office/Html.h"
#include "office/PagedList.h"
#include "office/WebSite.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using fleetdata::Job;

namespace {

// The fixed day handed to the site as its clock, so the counts by date never depend on when the
// tests run.
const QDate kToday(2026, 12, 17);
// The name is given with <b>, which the pages must show escaped as this.
const QString kBravo = QStringLiteral("Bravo &lt;b&gt;"); // as the page shows the name

// One person's browser: keeps the cookies the site sets and sends them back.
class Visitor {
public:
    // Keeps a reference only, so the site must outlive the visitor.
    explicit Visitor(const office::WebSite& site) : m_site(site) {}

    office::HttpResponse get(const QByteArray& target) { return send("GET", target, {}); }
    office::HttpResponse post(const QByteArray& path, const QByteArray& body) {
        return send("POST", path, body);
    }
    // The GET sets the quorvel_signin cookie, whose value goes back as the form's csrf field; the
    // name and password are percent-encoded.
    office::HttpResponse signIn(const QString& name, const QString& password) {
        get("/signin");
        return post("/signin", "csrf=" + m_cookies.value("quorvel_signin") +
                                   "&name=" + QUrl::toPercentEncoding(name) +
                                   "&password=" + QUrl::toPercentEncoding(password));
    }
    QByteArray cookie(const QByteArray& name) const { return m_cookies.value(name); }
    void setCookie(const QByteArray& name, const QByteArray& value) { m_cookies[name] = value; }

private:
    office::HttpResponse send(const QByteArray& method, const QByteArray& target,
                              const QByteArray& body) {
        office::HttpRequest request;
        request.method = method;
        // Splits at the first '?': "/search?job=x&status=y" gives path "/search" and query
        // "job=x&status=y".
        const qsizetype mark = target.indexOf('?');
        request.path = mark < 0 ? target : target.left(mark);
        request.query = mark < 0 ? QByteArray() : target.mid(mark + 1);
        request.body = body;
        QByteArrayList cookies;
        for (auto it = m_cookies.cbegin(); it != m_cookies.cend(); ++it)
            cookies << it.key() + '=' + it.value();
        // Every kept cookie goes in one header, in key order, e.g. "a=1; b=2".
        request.headers.insert("cookie", cookies.join("; "));
        office::HttpResponse response = m_site.handle(request);
        // Only Set-Cookie headers count. A cookie set again overwrites the kept value, and one set
        // to an empty value is kept as empty.
        for (const auto& [name, value] : response.headers) {
            if (name != "Set-Cookie")
                continue;
            // Only the part before the first ';' matters: "quorvel_session=abc; HttpOnly" keeps
            // quorvel_session as abc.
            const QByteArray pair = value.split(';').first();
            const qsizetype equals = pair.indexOf('=');
            m_cookies[pair.left(equals)] = pair.mid(equals + 1);
        }
        return response;
    }

    const office::WebSite& m_site;
    QMap<QByteArray, QByteArray> m_cookies;
};

// Collects every header of exactly this name, joined by newlines; empty when there is none.
QByteArray header(const office::HttpResponse& response, const QByteArray& name) {
    QByteArrayList values;
    for (const auto& [key, value] : response.headers) {
        if (key == name)
            values << value;
    }
    return values.join('\n');
}

// The text of the fleet table's row of `vessel`, tags dropped.
QString fleetRow(const QByteArray& page, const QString& vessel) {
    // Only bare <tr> tags match, and `.` does not cross a line break, so a row is found only when
    // its markup sits on one line.
    static const QRegularExpression rows(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (const QRegularExpressionMatch& row : rows.globalMatch(QString::fromUtf8(page))) {
        QString text = row.captured(1);
        // Cell ends become '|' before the tags go: "<td>Alpha</td><td>3</td>" gives "Alpha|3|".
        text.replace(QRegularExpression(QStringLiteral("</t[dh]>")), QStringLiteral("|"))
            .replace(tags, QString());
        // The '|' after the name keeps "Alpha" from matching a longer name that starts the same
        // way. The first matching row wins.
        if (text.startsWith(vessel + QLatin1Char('|')))
            return text;
    }
    return {};
}

} // namespace

class TestFleetPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void escapingCoversEveryMarkupCharacter();
    void fleetCountsWorstFirstAndFollowNewPackages();
    void countsOfEveryDayAgreeWithTheListsWithoutARecount_data();
    void countsOfEveryDayAgreeWithTheListsWithoutARecount();
    void everyVesselPageOfAnotherVesselIsNotFound_data();
    void everyVesselPageOfAnotherVesselIsNotFound();
    void searchFindsOnlyTheUsersVessels();
    void badFilterInputIsShownAsTextAndChangesNothing_data();
    void badFilterInputIsShownAsTextAndChangesNothing();
    void listsPageAndSortOnlyByTheirOwnColumns();
    void postponementsShowTheirReasonsAndWhetherApproved();
    void everyResponseCarriesTheSecurityHeaders_data();
    void everyResponseCarriesTheSecurityHeaders();
    void signInKeepsOnlyTheSessionsHashAndSignOutNeedsTheFormsToken();
    void wrongPasswordsMakeTheNameWaitLonger();
    void cookiesAreSecureOnlyBehindTls();
    void verifyKeepsItsVerdictForTheFleetPage();

private:
    OfficeFixture m_office;
    std::unique_ptr<office::WebSite> m_site;
    int m_alpha = 0, m_bravo = 0;
    int m_daily = 0;           // a vessel counted on several days
    qint64 m_dailyCounted = 0; // the transaction that counted it
};

// Slots run in declaration order on this shared data, and later tests see what earlier ones
// changed.
void TestFleetPages::initTestCase() {
    if (const QString why = m_office.start(); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No PostgreSQL for the office's tests: ") + why));
    m_alpha = m_office.addVessel(QStringLiteral("Alpha"));
    m_bravo = m_office.addVessel(QStringLiteral("Bravo <b>"));
    pg::Connection& db = m_office.db();
    // Alpha: two calendar jobs overdue (one due today), a running-hour job past its
    // counter's reading, one due soon, one certificate expiring, one job far ahead.
    const QList<QPair<int, Job>> jobs = {
        {m_alpha, {1, "601.1", "Purifier overhaul", kToday.addDays(-3), 0, {}}},
        {m_alpha, {2, "601.1", "Purifier bowl clean", kToday, 0, {}}},
        {m_alpha, {3, "601.2", "Pump bearing", {}, 1000, "601"}},
        {m_alpha, {4, "601.2", "Pump seal", {}, 5000, "601"}},
        {m_alpha, {5, "601.1", "Purifier gasket", kToday.addDays(14), 0, {}}},
        {m_alpha, {6, "112.1", "Class certificate", kToday.addDays(30), 0, {}}},
        {m_alpha, {7, "601.1", "Purifier motor", kToday.addDays(15), 0, {}}},
        {m_bravo, {1, "601.1", "Purifier overhaul", kToday.addDays(40), 0, {}}},
        {m_bravo, {2, "701.1", "Secret of Bravo", kToday.addDays(-1), 0, {}}},
    };
    // Expected for Alpha on kToday: 3 overdue (jobs 1 and 2, and job 3 since the reading of 1200
    // passes 1000), 1 due soon (job 5 at 14 days; job 7 at 15 is not), 1 certificate (job 6).
    // Bravo: 1 overdue.
    for (const auto& [vessel, job] : jobs) {
        const Status added = fleetdata::addJob(db, vessel, job);
        QVERIFY2(added, qPrintable(added.message()));
    }
    // Both vessels get the same component and readings, so the latest reading on counter 601 is
    // 1200 for each.
    for (const int vessel : {m_alpha, m_bravo}) {
        QVERIFY(fleetdata::addComponent(db, vessel, "601.1", "Fuel oil purifier"));
        QVERIFY(fleetdata::addReading(db, vessel, "601", kToday.addDays(-30), 900));
        QVERIFY(fleetdata::addReading(db, vessel, "601", kToday.addDays(-1), 1200));
    }
    // super sees every vessel, and viewer sees only Alpha.
    QVERIFY(fleetdata::addUser(db, "super", true) > 0);
    QVERIFY(fleetdata::addUser(db, "viewer", false, {"Alpha"}) > 0);
    // A site whose clock always answers kToday.
    m_site = std::make_unique<office::WebSite>(m_office.cluster().conninfo(),
                                               office::SiteSettings{QStringLiteral("dd.MM.yyyy")},
                                               [] { return kToday; });
}

// All five markup characters are escaped, and the & of an existing entity is escaped again.
void TestFleetPages::escapingCoversEveryMarkupCharacter() {
    QCOMPARE(office::html::escape(QStringLiteral("<a href=\"x\" title='y'>&amp;</a>")),
             QStringLiteral("&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;"));
    QCOMPARE(office::shownDate(QStringLiteral("2026-12-01"), QStringLiteral("dd.MM.yyyy")),
             QStringLiteral("01.12.2026"));
    // A timestamp adds hours and minutes in the given date format.
    QCOMPARE(office::shownDate(QStringLiteral("2026-12-01T07:05:00Z"), QStringLiteral("d/M/yy")),
             QStringLiteral("1/12/26 07:05"));
    // A value that does not read as a date is shown unchanged.
    QCOMPARE(office::shownDate(QStringLiteral("not a date"), QStringLiteral("dd.MM.yyyy")),
             QStringLiteral("not a date"));
}

void TestFleetPages::fleetCountsWorstFirstAndFollowNewPackages() {
    Visitor super(*m_site);
    // A successful sign-in answers with a 303 redirect.
    QCOMPARE(super.signIn("super", fleetdata::kPassword).status, 303);
    QByteArray page = super.get("/fleet").body;
    // Name, overdue, due soon, certificates, last package and chain verdict, as traced in
    // initTestCase.
    QCOMPARE(fleetRow(page, "Alpha"), QStringLiteral("Alpha|3|1|1|Nothing received|Not checked|"));
    QCOMPARE(fleetRow(page, kBravo),
             QStringLiteral("Bravo &lt;b&gt;|1|0|0|Nothing received|Not checked|"));
    // Alpha, with 3 overdue, comes before Bravo with 1.
    QVERIFY(page.indexOf("Alpha") < page.indexOf("Bravo &lt;b&gt;")); // worst first
    QVERIFY(page.contains(QStringLiteral("href=\"/vessel/%1/overdue\"").arg(m_alpha).toUtf8()));

    // A package moves Bravo's job into the past and a reading past Alpha's 5000 hours.
    pg::Connection& db = m_office.db();
    // Bravo's job 1 moves from 40 days ahead to two days back: overdue becomes 2.
    QVERIFY(db.run("UPDATE quorvel.\"Jobber\" SET \"ForfDato\" = $2 WHERE vessel_id = $1"
                   " AND \"ID\" = 1",
                   {pg::number(m_bravo), kToday.addDays(-2).toString(Qt::ISODate).toUtf8()}));
    // A reading of exactly 5000 makes job 4 overdue as well: Alpha goes from 3 to 4.
    QVERIFY(fleetdata::addReading(db, m_alpha, "601", kToday, 5000));
    // Raises last_seq on every vessel, as a received package would; the counts kept in
    // vessel_count are tied to last_seq.
    QVERIFY(db.run("UPDATE quorvel.vessel SET last_seq = last_seq + 1, last_package_at = now()"));
    QVERIFY(office::recordChainState(db, m_alpha, {office::ChainVerdict::Verified, 1, {}, {}}));
    // A Broken verdict shows as Failed and a Verified one as Verified.
    QVERIFY(office::recordChainState(db, m_bravo, {office::ChainVerdict::Broken, 1, {}, {}}));
    page = super.get("/fleet").body;
    const QString alpha = fleetRow(page, "Alpha");
    QVERIFY2(QRegularExpression(QStringLiteral("^Alpha\\|4\\|1\\|1\\|\\d\\d\\.\\d\\d\\.\\d{4} "
                                               "\\d\\d:\\d\\d UTC\\|Verified\\|$"))
                 .match(alpha)
                 .hasMatch(),
             qPrintable(alpha));
    QVERIFY(fleetRow(page, kBravo).startsWith(QStringLiteral("Bravo &lt;b&gt;|2|0|0|")));
    QVERIFY(fleetRow(page, kBravo).endsWith(QStringLiteral("|Failed|")));

    // The list behind the count holds exactly the jobs counted.
    const QByteArray overdue =
        super.get(QStringLiteral("/vessel/%1/overdue").arg(m_alpha).toUtf8()).body;
    // The four overdue jobs: two calendar jobs and the two running-hour jobs.
    QVERIFY(overdue.contains("4 rows"));
    for (const char* name :
         {"Purifier overhaul", "Purifier bowl clean", "Pump bearing", "Pump seal"})
        QVERIFY2(overdue.contains(name), name);
    // Job 1's due date, kToday less three days, in the site's dd.MM.yyyy.
    QVERIFY(overdue.contains("14.12.2026"));

    // Nothing for seven days: a warning beside the date.
    QVERIFY(db.run("UPDATE quorvel.vessel SET last_package_at = now() - interval '8 days'"
                   " WHERE id = $1",
                   {pg::number(m_bravo)}));
    // Eight days without a package passes the seven-day mark; Alpha's last package is set to now
    // above, so Alpha shows no warning.
    QVERIFY(fleetRow(super.get("/fleet").body, kBravo).contains("Nothing for 7 days or more"));
    QVERIFY(!fleetRow(super.get("/fleet").body, "Alpha").contains("Nothing for"));
}

void TestFleetPages::countsOfEveryDayAgreeWithTheListsWithoutARecount_data() {
    QTest::addColumn<int>("day"); // after kToday
    QTest::addColumn<int>("overdue");
    QTest::addColumn<int>("dueSoon");
    QTest::addColumn<int>("certificates");
    // Day -1 (16.12.2026): overdue are Due yesterday and the running-hour job; Due today falls
    // within the due-soon window; the 30-day certificate is 31 days off, so no certificate counts.
    QTest::newRow("the day before") << -1 << 2 << 1 << 0;
    // kToday: a job due on the day counts as overdue; Due in 14 days is due soon, while Due in 15
    // days is not; the certificate at 30 days counts.
    QTest::newRow("today") << 0 << 3 << 1 << 1;
    // Day 1: the 14- and 15-day jobs are now 13 and 14 days off, both due soon, and both
    // certificates are within 30 days.
    QTest::newRow("tomorrow") << 1 << 3 << 2 << 2;
    // Day 15: both fortnight jobs are due or past, making 5 overdue; the certificates, 15 and 16
    // days off, are not due soon.
    QTest::newRow("two weeks on") << 15 << 5 << 0 << 2;
    // Day 31: both certificates are due or past, so all 7 are overdue.
    QTest::newRow("a month on") << 31 << 7 << 0 << 0;
}

void TestFleetPages::countsOfEveryDayAgreeWithTheListsWithoutARecount() {
    QFETCH(int, day);
    QFETCH(int, overdue);
    QFETCH(int, dueSoon);
    QFETCH(int, certificates);
    pg::Connection& db = m_office.db();
    int& daily = m_daily;
    // The Daily vessel is made only on the first data row; later rows reuse it through the member.
    if (daily == 0) {
        daily = m_office.addVessel(QStringLiteral("Daily"));
        // Due yesterday, today, in 14 and 15 days; certificates in 30 and 31 days; a
        // running-hour job past its counter, overdue whatever the day.
        const QList<Job> jobs = {
            {1, "601.1", "Due yesterday", kToday.addDays(-1), 0, {}},
            {2, "601.1", "Due today", kToday, 0, {}},
            {3, "601.1", "Due in 14 days", kToday.addDays(14), 0, {}},
            {4, "601.1", "Due in 15 days", kToday.addDays(15), 0, {}},
            {5, "112.1", "Certificate in 30 days", kToday.addDays(30), 0, {}},
            {6, "112.1", "Certificate in 31 days", kToday.addDays(31), 0, {}},
            {7, "601.2", "Pump bearing", {}, 1000, "601"},
        };
        for (const Job& job : jobs)
            QVERIFY(fleetdata::addJob(db, daily, job));
        QVERIFY(fleetdata::addReading(db, daily, "601", kToday.addDays(-1), 1200));
    }
    const QDate today = kToday.addDays(day);
    // A site for each row, with its clock on the row's day, over the same database.
    const office::WebSite site(m_office.cluster().conninfo(),
                               office::SiteSettings{QStringLiteral("dd.MM.yyyy")},
                               [today] { return today; });
    Visitor super(site);
    super.signIn("super", fleetdata::kPassword);
    const QString row = fleetRow(super.get("/fleet").body, "Daily");
    // Fields 1 to 3 of the row: overdue, due soon and certificates.
    QCOMPARE(row.section(QLatin1Char('|'), 1, 3),
             QStringLiteral("%1|%2|%3").arg(overdue).arg(dueSoon).arg(certificates));
    // Counted once, on the first day asked; every other day is summed from what was kept.
    const qint64 counted = m_office.scalar(
        "SELECT c.xmin::text::bigint FROM quorvel.vessel_count c JOIN quorvel.vessel v"
        " ON v.id = c.vessel_id WHERE c.vessel_id = $1 AND c.last_seq = v.last_seq",
        {pg::number(daily)});
    QVERIFY(counted > 0);
    if (m_dailyCounted == 0)
        m_dailyCounted = counted;
    QCOMPARE(counted, m_dailyCounted);
    // The lists behind the counts hold as many rows.
    const QByteArray vessel = "/vessel/" + QByteArray::number(daily);
    // "row" matches both "1 row" and "N rows" after the pager's class.
    for (const auto& [list, rows] :
         {std::pair("/overdue", overdue), std::pair("/duesoon", dueSoon)})
        QVERIFY2(super.get(vessel + list)
                     .body.contains("class=\"pager\">" + QByteArray::number(rows) + " row"),
                 list);
}

void TestFleetPages::everyVesselPageOfAnotherVesselIsNotFound_data() {
    QTest::addColumn<QByteArray>("page");
    // Covers the vessel's own page (the empty suffix, named overview) and each of its sub-pages,
    // with and without a component or counter number.
    for (const char* page : {"", "/overdue", "/duesoon", "/certificates", "/components",
                             "/component?nr=601.1", "/jobs", "/jobs?nr=601.1", "/history", "/parts",
                             "/counters", "/counter?nr=601", "/postponements", "/changes"})
        QTest::newRow(*page ? page : "overview") << QByteArray(page);
}

void TestFleetPages::everyVesselPageOfAnotherVesselIsNotFound() {
    QFETCH(QByteArray, page);
    Visitor viewer(*m_site);
    // This viewer may see Alpha only.
    QCOMPARE(viewer.signIn("viewer", fleetdata::kPassword).status, 303);
    const auto path = [&](int vessel) { return "/vessel/" + QByteArray::number(vessel) + page; };
    QCOMPARE(viewer.get(path(m_alpha)).status, 200);
    const office::HttpResponse refused = viewer.get(path(m_bravo));
    QCOMPARE(refused.status, 404);
    // The refusal names nothing of Bravo.
    QVERIFY(!refused.body.contains("Bravo"));
    // The same answer as for a vessel that does not exist, so no id gives itself away.
    QCOMPARE(viewer.get(path(999999)).body, refused.body);
    // Signed out: no page at all.
    Visitor stranger(*m_site);
    // A visitor without a session is redirected to sign in.
    QCOMPARE(stranger.get(path(m_alpha)).status, 303);
}

// Runs after fleetCountsWorstFirstAndFollowNewPackages, whose changes to Bravo and to Alpha's
// reading are still in place.
void TestFleetPages::searchFindsOnlyTheUsersVessels() {
    Visitor viewer(*m_site);
    viewer.signIn("viewer", fleetdata::kPassword);
    const QByteArray fleet = viewer.get("/fleet").body;
    QVERIFY(fleet.contains("Alpha"));
    QVERIFY(!fleet.contains("Bravo"));
    QByteArray found = viewer.get("/search?job=purifier&status=overdue").body;
    QVERIFY(found.contains("Purifier overhaul"));
    QVERIFY(!found.contains("Bravo"));
    // Purifier overhaul and Purifier bowl clean; the other purifier jobs are not yet due.
    QVERIFY(found.contains("2 rows")); // Alpha's overdue purifier jobs, not the others
    // Secret of Bravo lies on a vessel this viewer cannot see.
    found = viewer.get("/search?job=secret").body;
    QVERIFY2(found.contains("0 rows"), found.mid(found.indexOf("<main")).constData());

    Visitor super(*m_site);
    super.signIn("super", fleetdata::kPassword);
    // "fuel oil" matches component 601.1's text, "Fuel oil purifier", on both vessels, and status
    // any keeps jobs not yet due, such as Purifier motor.
    found = super.get("/search?component=fuel+oil&status=any").body;
    QVERIFY(found.contains("Bravo &lt;b&gt;"));
    QVERIFY(found.contains("Purifier motor"));
    QVERIFY(!found.contains("Pump bearing")); // 601.2 is no "fuel oil" component
    // Both 601.2 jobs are overdue by now, so neither is due soon.
    found = super.get("/search?component=601.2&status=duesoon").body;
    QVERIFY2(found.contains("0 rows"), found.mid(found.indexOf("<table")).constData());
    found = super.get("/search?job=secret&status=overdue").body;
    QVERIFY(found.contains("Secret of Bravo"));
}

void TestFleetPages::badFilterInputIsShownAsTextAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("shown"); // as the page must show it, escaped
    QTest::newRow("markup") << QByteArray("%3Cscript%3Ealert(1)%3C%2Fscript%3E")
                            << QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
    QTest::newRow("quotes") << QByteArray("%27%20OR%20%271%27%3D%271%22%3B--")
                            << QStringLiteral("&#39; OR &#39;1&#39;=&#39;1&quot;;--");
    // LIKE's wildcards must match as literal characters, so nothing is found.
    QTest::newRow("pattern") << QByteArray("%25_") << QStringLiteral("%_");
    // Bytes that are not UTF-8 each become the replacement character.
    QTest::newRow("latin-1 bytes") << QByteArray("caf%E9%FF") << QStringLiteral("caf\uFFFD\uFFFD");
    // 5000 characters are cut to the filter's maximum length.
    QTest::newRow("long") << QByteArray(5000, 'x') << QString(office::kFilterLength, u'x');
}

void TestFleetPages::badFilterInputIsShownAsTextAndChangesNothing() {
    QFETCH(QByteArray, encoded);
    QFETCH(QString, shown);
    Visitor super(*m_site);
    super.signIn("super", fleetdata::kPassword);
    // A snapshot of both vessels' data, compared after every request to show that nothing changed.
    const QString before = m_office.heldOf(m_alpha) + m_office.heldOf(m_bravo);
    const QByteArray alpha = "/vessel/" + QByteArray::number(m_alpha);
    // The same input in every filter and sort parameter of the lists, the component page and the
    // search.
    for (const QByteArray& target :
         {alpha + "/jobs?q=" + encoded, alpha + "/overdue?q=" + encoded + "&sort=" + encoded,
          alpha + "/changes?q=" + encoded, alpha + "/postponements?q=" + encoded,
          alpha + "/component?nr=" + encoded,
          "/search?job=" + encoded + "&component=" + encoded + "&status=" + encoded}) {
        const office::HttpResponse response = super.get(target);
        // The component page may answer 404 for a number that is no component.
        QVERIFY2(response.status == 200 || response.status == 404, target.left(80));
        const QString page = QString::fromUtf8(response.body);
        QVERIFY2(!page.contains(QLatin1String("<script>")), target.left(80));
        if (response.status == 200) {
            // The input comes back escaped in the field's value attribute.
            QVERIFY2(page.contains(QStringLiteral("value=\"") + shown + QLatin1Char('"')),
                     target.left(80));
            // Taken as text: nothing in the register holds it, so nothing is found.
            QVERIFY2(page.contains(QLatin1String("0 rows")), target.left(80));
        }
    }
    QCOMPARE(m_office.heldOf(m_alpha) + m_office.heldOf(m_bravo), before);
}

void TestFleetPages::listsPageAndSortOnlyByTheirOwnColumns() {
    pg::Connection& db = m_office.db();
    const int ship = m_office.addVessel(QStringLiteral("Paged"));
    // The names are zero-padded, so text order is ID order; the jobs fall due 1 to 120 days ahead.
    for (int id = 1; id <= 120; ++id)
        QVERIFY(fleetdata::addJob(db, ship,
                                  {id,
                                   "601.1",
                                   QStringLiteral("Job %1").arg(id, 3, 10, QLatin1Char('0')),
                                   kToday.addDays(id),
                                   0,
                                   {}}));
    Visitor super(*m_site);
    super.signIn("super", fleetdata::kPassword);
    const QByteArray jobs = "/vessel/" + QByteArray::number(ship) + "/jobs";
    // Fifty rows to a page: by name descending, page 3 holds Job 020 down to Job 001, the last 20
    // of the 120.
    QByteArray page = super.get(jobs + "?sort=job&dir=desc&page=3").body;
    QVERIFY(page.contains("120 rows; page 3 of 3"));
    QVERIFY(page.contains("Job 020"));
    QVERIFY(!page.contains("Job 021"));
    QVERIFY(page.contains("aria-sort=\"descending\""));
    // A sort that is not one of the list's columns: its default order, by due date.
    page = super.get(jobs + "?sort=%22ForfDato%22%3B%20DROP%20TABLE%20quorvel.vessel").body;
    // The default order is due date ascending, so page 1 holds Job 001 to Job 050.
    QVERIFY(page.contains("120 rows; page 1 of 3"));
    QVERIFY(page.indexOf("Job 001") < page.indexOf("Job 002"));
    QVERIFY(!page.contains("Job 051"));
    QVERIFY(page.contains("rel=\"next\""));
    // The vessel row is still there: the sort text ran no statement.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.vessel WHERE name = 'Paged'"), 1);
    // A page past the end still counts the rows.
    QVERIFY(super.get(jobs + "?page=9").body.contains("120 rows; page 9 of 3"));
    // The filter narrows the list and the pager keeps it.
    page = super.get(jobs + "?q=job+11").body;
    QVERIFY(page.contains("10 rows; page 1 of 1")); // Job 110 to 119
}

void TestFleetPages::postponementsShowTheirReasonsAndWhetherApproved() {
    // Alpha: a calendar job put off by the chief, a running-hour job put off on a register
    // without users, and a job deleted since; Bravo's own postponement stays on Bravo's page.
    struct Row {
        // oldHours or newHours of 0, and null texts, stand for empty fields.
        int vessel;
        int id, job;
        const char *oldDue, *newDue;
        qint64 oldHours, newHours;
        const char *reason, *who, *at;
    };
    const Row rows[] = {
        {m_alpha, 1, 1, "2026-11-14", "2026-12-14", 0, 0, "Waiting for <parts>", "Chief",
         "2026-11-20 10:15:00"},
        {m_alpha, 2, 4, nullptr, nullptr, 4500, 5000, "Yard stay", nullptr, "2026-12-01 08:00:00"},
        {m_alpha, 3, 77, "2026-10-01", "2026-10-20", 0, 0, "Class agreed", "Chief",
         "2026-09-30 12:00:00"},
        {m_bravo, 1, 2, "2026-12-01", "2026-12-16", 0, 0, "Secret of Bravo", "Master",
         "2026-12-02 09:00:00"},
    };
    pg::Connection& db = m_office.db();
    // A null pointer becomes an empty array, like a zero for the hours.
    const auto orNull = [](const char* text) { return text ? QByteArray(text) : QByteArray(); };
    const auto hours = [](qint64 value) { return value ? pg::number(value) : QByteArray(); };
    // $2 feeds row_key as text and ID as a number, so each row's key is its own ID.
    for (const Row& row : rows)
        QVERIFY(db.run("INSERT INTO quorvel.\"Utsettelser\" (vessel_id, row_key, \"ID\","
                       " \"JobbID\", \"GammelForfDato\", \"NyForfDato\", \"GammelGangTForfall\","
                       " \"NyGangTForfall\", \"Grunn\", \"Hvem\", \"Tidspunkt\") VALUES ($1,"
                       " $2::text, $2::bigint, $3::bigint, $4, $5, $6::bigint, $7::bigint, $8, $9,"
                       " $10)",
                       {pg::number(row.vessel), pg::number(row.id), pg::number(row.job),
                        orNull(row.oldDue), orNull(row.newDue), hours(row.oldHours),
                        hours(row.newHours), row.reason, orNull(row.who), row.at}));
    Visitor super(*m_site);
    super.signIn("super", fleetdata::kPassword);
    const QByteArray alpha = "/vessel/" + QByteArray::number(m_alpha);
    // The vessel's page links its postponements.
    QVERIFY(super.get(alpha).body.contains("href=\"" + alpha + "/postponements\""));

    QByteArray page = super.get(alpha + "/postponements").body;
    // Alpha's three rows; Bravo's row stays off this page.
    QVERIFY(page.contains("3 rows"));
    QVERIFY(!page.contains("Secret of Bravo"));
    // Dates in the site's format and times to the minute; the reason's markup is escaped; a row
    // with Hvem set reads Yes.
    QCOMPARE(fleetRow(page, "Purifier overhaul"),
             QStringLiteral("Purifier overhaul|601.1|14.11.2026|14.12.2026|Chief|20.11.2026 10:15|"
                            "Waiting for &lt;parts&gt;|Yes|"));
    // A running-hour postponement shows hours in place of dates; with no Hvem it reads No.
    QCOMPARE(
        fleetRow(page, "Pump seal"),
        QStringLiteral("Pump seal|601.2|4500 hours|5000 hours||01.12.2026 08:00|Yard stay|No|"));
    // A job ID no job holds is shown as a deleted job, with no component.
    QCOMPARE(fleetRow(page, "Deleted job 77"),
             QStringLiteral("Deleted job 77||01.10.2026|20.10.2026|Chief|30.09.2026 12:00|"
                            "Class agreed|Yes|"));
    // Newest first unless asked otherwise.
    QVERIFY(page.indexOf("Pump seal") < page.indexOf("Purifier overhaul"));
    QVERIFY(page.indexOf("Purifier overhaul") < page.indexOf("Deleted job 77"));
    page = super.get(alpha + "/postponements?sort=when&dir=asc").body;
    // Oldest first when asked: 30.09 before 01.12.
    QVERIFY(page.indexOf("Deleted job 77") < page.indexOf("Pump seal"));
    // The filter looks in the reason and in the job.
    page = super.get(alpha + "/postponements?q=yard").body;
    QVERIFY(page.contains("1 row;"));
    QVERIFY(page.contains("Pump seal"));
    // "purifier" matches the job's name, and only Purifier overhaul has it.
    QVERIFY(super.get(alpha + "/postponements?q=purifier").body.contains("1 row;"));
}

void TestFleetPages::everyResponseCarriesTheSecurityHeaders_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("sign-in form") << QByteArray("/signin") << false;
    QTest::newRow("redirect to sign in") << QByteArray("/fleet") << false;
    QTest::newRow("style sheet") << QByteArray("/static/office.css") << false;
    QTest::newRow("fleet") << QByteArray("/fleet") << true;
    QTest::newRow("not found") << QByteArray("/nowhere") << true;
}

void TestFleetPages::everyResponseCarriesTheSecurityHeaders() {
    QFETCH(QByteArray, target);
    QFETCH(bool, signedIn);
    Visitor visitor(*m_site);
    if (signedIn)
        visitor.signIn("super", fleetdata::kPassword);
    const office::HttpResponse response = visitor.get(target);
    // Compared by exact header name; an absent header gives an empty array, which fails every
    // check.
    const QByteArray policy = header(response, "Content-Security-Policy");
    QVERIFY(policy.contains("frame-ancestors 'none'"));
    QVERIFY(policy.contains("default-src 'none'"));
    QVERIFY(!policy.contains("unsafe-inline"));
    QCOMPARE(header(response, "X-Content-Type-Options"), QByteArray("nosniff"));
}

void TestFleetPages::signInKeepsOnlyTheSessionsHashAndSignOutNeedsTheFormsToken() {
    Visitor visitor(*m_site);
    // A sign-in form posted without its own token (from another site) signs nobody in.
    visitor.get("/signin");
    // The quorvel_signin cookie is held, but the form lacks the csrf field.
    QCOMPARE(visitor.post("/signin", "name=super&password=correct+horse").status, 403);
    QCOMPARE(visitor.signIn("super", fleetdata::kPassword).status, 303);
    const QByteArray token = visitor.cookie("quorvel_session");
    // At least 40 bytes in the session token.
    QVERIFY(token.size() >= 40);
    // No web_session row, read as text, contains the token itself.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.web_session s"
                             " WHERE s::text LIKE '%' || $1 || '%'",
                             {token}),
             0);
    QCOMPARE(visitor.get("/fleet").status, 200);
    // Every page's form carries the session's token; a sign-out without it is refused.
    const QByteArray page = visitor.get("/fleet").body;
    const QRegularExpressionMatch csrf =
        QRegularExpression(QStringLiteral("name=\"csrf\" value=\"([^\"]+)\""))
            .match(QString::fromUtf8(page));
    QVERIFY(csrf.hasMatch());
    // A wrong token is refused, and the session still holds.
    QCOMPARE(visitor.post("/signout", "csrf=wrong").status, 403);
    QCOMPARE(visitor.get("/fleet").status, 200);
    QCOMPARE(visitor.post("/signout", "csrf=" + csrf.captured(1).toUtf8()).status, 303);
    // The old token is worth nothing now, also when sent again.
    visitor.setCookie("quorvel_session", token);
    // The cookie is put back by hand after sign-out; the site redirects it to sign in.
    QCOMPARE(visitor.get("/fleet").status, 303);
}

void TestFleetPages::wrongPasswordsMakeTheNameWaitLonger() {
    // A fresh user, so the failure count starts at zero.
    QVERIFY(fleetdata::addUser(m_office.db(), "guessed", true) > 0);
    Visitor visitor(*m_site);
    for (int attempt = 1; attempt <= 4; ++attempt)
        QCOMPARE(visitor.signIn("guessed", "wrong password").status, 401);
    QCOMPARE(visitor.signIn("guessed", "wrong password").status, 401); // the fifth: a wait follows
    const office::HttpResponse waiting = visitor.signIn("guessed", fleetdata::kPassword);
    // The correct password is refused with 429, and no session cookie is set.
    QCOMPARE(waiting.status, 429); // not even checked while the wait lasts
    QVERIFY(waiting.body.contains("Try again in"));
    QVERIFY(visitor.cookie("quorvel_session").isEmpty());
    // Another name is not held up, nor is a name that is no user told apart from one.
    QCOMPARE(Visitor(*m_site).signIn("super", fleetdata::kPassword).status, 303);
    // An unknown name gets 401, the same answer as a wrong password.
    QCOMPARE(Visitor(*m_site).signIn("nobody", "wrong password").status, 401);
    // When the wait is over the right password is taken, and the count starts again.
    QVERIFY(m_office.db().run("UPDATE quorvel.sign_in_failure SET not_before = now()"
                              " WHERE name = 'guessed'"));
    // Moving not_before to now ends the wait, and the correct password is taken.
    QCOMPARE(visitor.signIn("guessed", fleetdata::kPassword).status, 303);
    // A success removes the name's failure rows.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.sign_in_failure WHERE name = 'guessed'"),
             0);
}

void TestFleetPages::cookiesAreSecureOnlyBehindTls() {
    for (const bool tls : {false, true}) {
        office::SiteSettings settings;
        settings.secureCookies = tls;
        // A new site for each setting, with the same fixed clock.
        const office::WebSite site(m_office.cluster().conninfo(), settings, [] { return kToday; });
        Visitor visitor(site);
        visitor.get("/signin");
        // A sign-in sent by hand with the form's token taken from the cookie, so the Set-Cookie
        // header can be read directly.
        const office::HttpResponse signedIn =
            visitor.post("/signin", "csrf=" + visitor.cookie("quorvel_signin") +
                                        "&name=super&password=correct+horse");
        const QByteArray cookies = header(signedIn, "Set-Cookie");
        QVERIFY(cookies.contains("quorvel_session="));
        QVERIFY(cookies.contains("HttpOnly"));
        QVERIFY(cookies.contains("SameSite=Strict"));
        // Secure appears exactly when secureCookies is set.
        QCOMPARE(cookies.contains("Secure"), tls);
    }
}

void TestFleetPages::verifyKeepsItsVerdictForTheFleetPage() {
    const int ship = m_office.addVessel(QStringLiteral("Gappy"));
    // Journal rows 1 and 3 held, 2 missing: the record has a hole.
    for (const int seq : {1, 3})
        QVERIFY(m_office.db().run(
            "INSERT INTO quorvel.journal (vessel_id, identity, generation, seq, at, user_name,"
            " tx_id, table_name, op) VALUES ($1, 'gappy', 1, $2::bigint, '2026-12-17', 'Chief',"
            " $2::bigint, 'Jobber', 'mark')",
            {pg::number(ship), pg::number(seq)}));
    // The office tool's verify command, run on the vessel with the gap.
    QProcess tool;
    tool.setProcessEnvironment(m_office.cluster().environment());
    tool.start(QStringLiteral(QUORVEL_OFFICE_TOOL), {"verify", "Gappy"});
    QVERIFY(tool.waitForFinished(60000));
    // A gap in the journal makes verify exit with 1.
    QCOMPARE(tool.exitCode(), 1);
    // The verdict is written to chain_state as broken, for the fleet page to read.
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.chain_state WHERE vessel_id = $1"
                             " AND verdict = 'broken'",
                             {pg::number(ship)}),
             1);
    Visitor super(*m_site);
    super.signIn("super", fleetdata::kPassword);
    // The fleet row shows the verdict kept by verify as Failed.
    QVERIFY(fleetRow(super.get("/fleet").body, "Gappy").endsWith(QStringLiteral("|Failed|")));
}

QTEST_GUILESS_MAIN(TestFleetPages)
#include "tst_fleetpages.moc"

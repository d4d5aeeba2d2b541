// The fleet pages in headless Chromium, as a superintendent and a viewer use them, against
// `quorvel-office serve` and a throwaway PostgreSQL on loopback.
#include "OfficeFixture.h"
#include "TestHttp.h"
#include "TestPackages.h"
#include "WebDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace testpackages;

namespace {

// The one password every test user gets from addUser and signs in with; logHoldsNoSecret looks for
// it in the server's log.
const QString kPassword = QStringLiteral("correct horse battery");
// The vessel identity in both packages' manifests: the snapshot and the change that follows it.
const QString kIdentity = QStringLiteral("3f0c8a7e-0000-4000-8000-00000000b001");
// A click or a submit that navigates may return before the next page has loaded on a busy
// machine: its title is waited for.
constexpr int kNavigation = 15000;

// `quorvel-office user add`, the password on standard input as a script gives it.
int addUser(const QProcessEnvironment& environment, const QStringList& args) {
    // Runs the office tool with the test's environment. Returns -1 when it does not start within
    // 10 s or finish within 60 s, else its exit code.
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(QUORVEL_OFFICE_TOOL), QStringList{"user", "add"} + args);
    if (!tool.waitForStarted(10000))
        return -1;
    // The password goes in as one line and the channel is closed, so the tool sees the end of its
    // input.
    tool.write((kPassword + QLatin1Char('\n')).toUtf8());
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000))
        return -1;
    return tool.exitCode();
}

// Gives yyyy-MM-dd, the date form the packages carry.
QString iso(const QDate& date) {
    return date.toString(Qt::ISODate);
}

// The ship's register: one purifier job, due in five days since the chief put it off.
Package firstSnapshot() {
    // The dates depend on the current date, so the job is due five days ahead on whatever day the
    // test runs. The fleet row first shows that as 0 overdue and 1 due soon. The range is the
    // single sequence 10, and each table's row count matches its one row.
    Package package;
    package.manifest.kind = QStringLiteral("snapshot");
    package.manifest.identity = kIdentity;
    package.manifest.generation = 1;
    package.manifest.firstSeq = package.manifest.lastSeq = 10;
    package.manifest.programVersion = QStringLiteral("0.1");
    package.manifest.createdAt = QStringLiteral("2026-12-17T08:00:00.000Z");
    package.tables.push_back(
        {QStringLiteral("Jobber"),
         {"ID", "UNDERCOMPN", "Jobbordre", "IsDateJob", "ForfDato"},
         {QJsonArray{1, "601.1", "Purifier overhaul", 1, iso(QDate::currentDate().addDays(5))}}});
    package.tables.push_back({QStringLiteral("UnderComp"),
                              {"UnderKompNr", "Teksten"},
                              {QJsonArray{"601.1", "Fuel oil purifier"}}});
    package.tables.push_back(
        {QStringLiteral("Utsettelser"),
         {"ID", "JobbID", "GammelForfDato", "NyForfDato", "Grunn", "Hvem", "Tidspunkt"},
         {QJsonArray{1, 1, iso(QDate::currentDate()), iso(QDate::currentDate().addDays(5)),
                     "Waiting for spares", "Chief", "2026-12-16 10:00:00"}}});
    package.manifest.rowCounts = {{QStringLiteral("Jobber"), 1},
                                  {QStringLiteral("UnderComp"), 1},
                                  {QStringLiteral("Utsettelser"), 1}};
    return package;
}

// The chief moves the job's due date to yesterday.
Package jobFallsDue() {
    // Seq 11 follows the snapshot's last sequence 10 in the same generation 1. The images hold
    // only ForfDato, moved from five days ahead to yesterday, which turns the fleet row from 0 1 0
    // to 1 0 0.
    ChangeRow change;
    change.seq = 11;
    change.at = QStringLiteral("2026-12-17T09:00:00.000Z");
    change.user = QStringLiteral("Chief");
    change.txId = 11;
    change.table = QStringLiteral("Jobber");
    change.rowKey = QStringLiteral("1");
    change.op = QStringLiteral("update");
    change.before = QJsonObject{{"ForfDato", iso(QDate::currentDate().addDays(5))}};
    change.after = QJsonObject{{"ForfDato", iso(QDate::currentDate().addDays(-1))}};
    return changes(kIdentity, 1, {change});
}

} // namespace

class TestFleetBrowser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void superintendentFollowsAJobFallingDue();
    void viewerIsRefusedAnotherVessel();
    void logHoldsNoSecret();

private:
    QString page(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->port()).arg(path);
    }
    void signIn(const QString& name);

    OfficeFixture m_office;
    QTemporaryDir m_folder;
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<WebDriver> m_browser;
    QByteArray m_token; // of the vessel Aurora
    int m_aurora = 0;
    QStringList m_secrets; // what the log must never hold
};

// Skips when the browser tools or PostgreSQL are missing. The vessels come before the users tied
// to them, and the snapshot is posted before the browser opens any page.
void TestFleetBrowser::initTestCase() {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    const QString chromedriver = QStandardPaths::findExecutable(QStringLiteral("chromedriver"));
    if (chromium.isEmpty() || chromedriver.isEmpty())
        QSKIP("Chromium or chromedriver is not installed (scripts/install-deps installs both).");
    if (const QString why = m_office.start(); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No PostgreSQL for the office's tests: ") + why));
    // Aurora's token is filled in through the pointer and sent with every package upload below.
    m_aurora = m_office.addVessel(QStringLiteral("Aurora"), &m_token);
    QVERIFY(m_office.addVessel(QStringLiteral("Borealis")) > 0);
    const QProcessEnvironment environment = m_office.cluster().environment();
    QCOMPARE(addUser(environment, {"chief", "--role", "superintendent"}), 0);
    QCOMPARE(addUser(environment, {"watch", "--role", "viewer", "--vessel", "Borealis"}), 0);
    // A viewer tied to a vessel that does not exist is refused with exit code 2.
    QCOMPARE(addUser(environment, {"other", "--role", "viewer", "--vessel", "Nowhere"}), 2);
    // The date format dd.MM.yyyy is the one the overdue list check expects. Standard error goes to
    // serve.log, which logHoldsNoSecret reads.
    m_server = std::make_unique<ServerProcess>(
        environment, QStringList{"--date-format", "dd.MM.yyyy"}, m_folder.filePath("serve.log"));
    QVERIFY(m_server->start());
    QCOMPARE(
        httpRequest(m_server->port(), "POST", "/api/v1/packages", m_token, bytesOf(firstSnapshot()))
            .status,
        200);
    m_browser = std::make_unique<WebDriver>();
    QVERIFY2(m_browser->start(chromium, chromedriver), qPrintable(m_browser->error()));
    // signIn adds the session cookies; after the two sign-ins the list reaches the four entries
    // logHoldsNoSecret requires.
    m_secrets << kPassword << QString::fromLatin1(m_token);
}

// Opening /fleet while signed out lands on the sign-in page, and Return in the password field
// sends the form.
void TestFleetBrowser::signIn(const QString& name) {
    QVERIFY(m_browser->open(page("/fleet")));
    QCOMPARE(m_browser->title(), QStringLiteral("Sign in - Quorvel office"));
    QVERIFY(m_browser->type("#name", name));
    QVERIFY(m_browser->type("#password", kPassword));
    QVERIFY(m_browser->submit("#password"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->title(), QStringLiteral("Fleet - Quorvel office"),
                              kNavigation);
    // The session cookie is a secret too, so it joins the list.
    m_secrets << m_browser->cookie("quorvel_session");
}

void TestFleetBrowser::superintendentFollowsAJobFallingDue() {
    signIn("chief");
    const QString aurora = QStringLiteral("table.fleet tbody tr:first-child");
    // The columns read overdue, due soon and certificates: the snapshot's job counts as due soon.
    // The time of the last package follows, in UTC.
    QVERIFY(m_browser->text(aurora).startsWith(QStringLiteral("Aurora 0 1 0 ")));
    QVERIFY(m_browser->text(aurora).contains(QStringLiteral(" UTC")));

    QCOMPARE(
        httpRequest(m_server->port(), "POST", "/api/v1/packages", m_token, bytesOf(jobFallsDue()))
            .status,
        200);
    // Reloaded after the upload, so the page shows the counts the new package makes.
    QVERIFY(m_browser->open(page("/fleet")));
    QVERIFY2(m_browser->text(aurora).startsWith(QStringLiteral("Aurora 1 0 0 ")),
             qPrintable(m_browser->text(aurora)));
    const QString shot = QCoreApplication::applicationDirPath() + "/fleet-page.png";
    QVERIFY(m_browser->screenshot(shot));
    // At a phone's width the page does not grow sideways: the table scrolls in its box.
    QVERIFY(m_browser->resize(390, 844));
    const int viewport = m_browser->run("return window.innerWidth").toInt();
    // At a width of 390, a document scroll width equal to the viewport width means nothing sticks
    // out sideways.
    QVERIFY(viewport > 0 && viewport <= 390);
    QCOMPARE(m_browser->run("return document.documentElement.scrollWidth").toInt(), viewport);
    QVERIFY(
        m_browser->screenshot(QCoreApplication::applicationDirPath() + "/fleet-page-phone.png"));
    // Back to the starting size, so the later pages are seen at desktop width.
    QVERIFY(m_browser->resize(1280, 900));

    // Drill into the count: the overdue list of the vessel, the date as the company writes it.
    QVERIFY(m_browser->click(QStringLiteral("a[href=\"/vessel/%1/overdue\"]").arg(m_aurora)));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->title(),
                              QStringLiteral("Aurora: Overdue jobs - Quorvel office"), kNavigation);
    QVERIFY(m_browser->text("tbody").contains("Purifier overhaul"));
    // Yesterday, in the server's --date-format.
    QVERIFY(m_browser->text("tbody").contains(
        QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))));

    // Filter: text that no job holds, then the job's own name.
    QVERIFY(m_browser->type("#q", "<b>nothing's here"));
    QVERIFY(m_browser->submit("#q"));
    QVERIFY(m_browser->text(".pager").startsWith(QStringLiteral("0 rows")));
    QVERIFY(m_browser->text("main b").isEmpty()); // the markup typed stayed text
    QVERIFY(m_browser->type("#q", "purifier"));
    QVERIFY(m_browser->submit("#q"));
    QVERIFY(m_browser->text(".pager").startsWith(QStringLiteral("1 row;")));

    // Into the component, to the vessel's postponements, then sign out: the pages are
    // closed again.
    QVERIFY(m_browser->click("tbody a"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->title(),
                              QStringLiteral("Aurora: 601.1 Fuel oil purifier - Quorvel office"),
                              kNavigation);
    // Follows the first crumb link, then the vessel's postponements link.
    QVERIFY(m_browser->click(".crumbs a"));
    QVERIFY(m_browser->click(QStringLiteral("a[href=\"/vessel/%1/postponements\"]").arg(m_aurora)));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_browser->title(), QStringLiteral("Aurora: Postponements - Quorvel office"), kNavigation);
    // The reason comes from the snapshot's Utsettelser row.
    QVERIFY(m_browser->text("tbody").contains("Waiting for spares"));
    QVERIFY(m_browser->click(".signout button"));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->title(), QStringLiteral("Sign in - Quorvel office"),
                              kNavigation);
    // Once signed out, /fleet leads the browser to the sign-in page again.
    QVERIFY(m_browser->open(page("/fleet")));
    QCOMPARE(m_browser->title(), QStringLiteral("Sign in - Quorvel office"));
}

// watch is tied to Borealis. Aurora is missing from its fleet table, and Aurora's overdue page
// answers Not found with none of its jobs in the source.
void TestFleetBrowser::viewerIsRefusedAnotherVessel() {
    signIn("watch");
    QVERIFY(m_browser->text("table.fleet tbody").startsWith(QStringLiteral("Borealis ")));
    QVERIFY(!m_browser->text("table.fleet tbody").contains(QStringLiteral("Aurora")));
    QVERIFY(m_browser->open(page(QStringLiteral("/vessel/%1/overdue").arg(m_aurora))));
    QCOMPARE(m_browser->title(), QStringLiteral("Not found - Quorvel office"));
    QVERIFY(!m_browser->source().contains(QStringLiteral("Purifier")));
    QVERIFY(m_browser->click(".signout button"));
}

// QtTest runs the slots in declaration order, so this runs last and the log holds every request
// above. The request line and the user's name must be in the log. The password, Aurora's token and
// both session cookies must not be.
void TestFleetBrowser::logHoldsNoSecret() {
    QFile log(m_folder.filePath("serve.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY(text.contains(QStringLiteral(" POST /signin ")));
    QVERIFY(text.contains(QStringLiteral(" chief 200 "))); // who asked is there
    QVERIFY(m_secrets.size() >= 4);
    for (const QString& secret : m_secrets) {
        QVERIFY(!secret.isEmpty());
        QVERIFY2(!text.contains(secret), "a secret is in the log");
    }
}

QTEST_GUILESS_MAIN(TestFleetBrowser)
#include "tst_fleetbrowser.moc"

// "Send data" to a real office on a desktop: the status window, shown by the window manager,
// gets each line as the send reaches it while its events keep being handled, and the
// office ends up holding the register. Run on an X server with a window manager
// (run-on-x-server) against a throwaway PostgreSQL cluster and `quorvel-office serve`.
#include "OfficeFixture.h"
#include "TestEnvironment.h"
#include "TestHttp.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "senddata/SendDataCommand.h"
#include "senddata/TSendStatusFrm.h"
#include "sync/OfficeLink.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

class TestDesktopSend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void linesAppearWhileTheWindowAnswers();

private:
    OfficeFixture m_office;
    std::unique_ptr<ServerProcess> m_server;
};

void TestDesktopSend::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager: run through run-on-x-server");
    pinTestEnvironment();
    if (const QString why = m_office.start(); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No PostgreSQL for the office: ") + why));
    m_server = std::make_unique<ServerProcess>(m_office.cluster().environment());
    QVERIFY(m_server->start());
}

void TestDesktopSend::linesAppearWhileTheWindowAnswers() {
    QByteArray token;
    QVERIFY(m_office.addVessel(QStringLiteral("Desktop"), &token) > 0);
    TestDatabase ship;
    // Enough rows that the snapshot takes the office a while to apply.
    QVERIFY(sql::inTransaction(ship.db(), [&] {
        for (int i = 0; i < 4000; ++i) {
            if (Status status =
                    sql::run(ship.db(), "INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)",
                             {1000 + i, QStringLiteral("Pump %1 on the lower deck").arg(i)});
                !status)
                return status;
        }
        return Status::success();
    }));
    {
        QSettings ini(Settings(ship.folder()).iniPath(), QSettings::IniFormat);
        ini.setValue("OfficeUrl", QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()));
    }
    QVERIFY(quorvel::sync::writeToken(ship.folder(), token));

    QVERIFY(!senddata::sendData(nullptr, ship.data()).changed);
    QPointer<TSendStatusFrm> window;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* status = qobject_cast<TSendStatusFrm*>(widget); status && status->isVisible())
            window = status;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // While the send runs: what the window showed each time it changed, and whether a
    // timer of the window's own thread kept firing.
    QStringList shown{window->Memo1->toPlainText()};
    connect(window->Memo1, &QPlainTextEdit::textChanged, this, [&] {
        if (!window->Button1->isEnabled())
            shown << window->Memo1->toPlainText();
    });
    int ticksWhileSending = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (window && !window->Button1->isEnabled())
            ++ticksWhileSending;
    });
    ticker.start(10);

    QTRY_VERIFY_WITH_TIMEOUT(window->Button1->isEnabled(), 60000);
    const QStringList lines = window->Memo1->toPlainText().split('\n');
    QCOMPARE(lines.first(), QStringLiteral("Please wait.. Trying to connect to server.."));
    QCOMPARE(lines.at(1), QStringLiteral("Connection OK"));
    QCOMPARE(lines.last(), QStringLiteral("Data sent to server was OK."));
    // The lines came one at a time, each while the send was still running: the window showed
    // several growing stages of the final text before its OK opened. Which stage the first
    // look catches depends on how fast the send starts.
    const QString final = window->Memo1->toPlainText();
    shown.removeDuplicates();
    QVERIFY2(shown.size() >= 3, qPrintable(shown.join(" || ")));
    for (const QString& stage : shown)
        QVERIFY2(final.startsWith(stage), qPrintable(stage));
    QVERIFY2(ticksWhileSending > 1, qPrintable(QString::number(ticksWhileSending)));
    QCOMPARE(m_office.scalar("SELECT count(*) FROM quorvel.\"HovedComp\" c JOIN quorvel.vessel v"
                             " ON v.id = c.vessel_id WHERE v.name = 'Desktop'"),
             4000);
    QVERIFY(ship.data().isOpen());
    window->Button1->click();
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(TestDesktopSend)
#include "tst_desktopsend.moc"

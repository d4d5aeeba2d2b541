// "Send data" with an office address: the status window shows the send line by line while
// the register stays open and usable, and closes only once the send has ended.
#include "FakeOffice.h"
#include "TestEnvironment.h"
#include "data/Settings.h"
#include "senddata/SendDataCommand.h"
#include "senddata/TSendStatusFrm.h"
#include "sync/OfficeLink.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Writes OfficeUrl into the ini file whose path Settings gives for the test folder; QSettings
// writes it out when it is destroyed at the end of the function.
void setOfficeUrl(const TestDatabase& t, const QString& url) {
    QSettings ini(Settings(t.folder()).iniPath(), QSettings::IniFormat);
    ini.setValue("OfficeUrl", url);
}

// The status window the command left open; it answers only what changed in the register.
TSendStatusFrm* statusWindow() {
    // Scans every top-level widget and returns the first visible TSendStatusFrm; a hidden window
    // counts as absent, so null means the command left nothing on screen.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TSendStatusFrm*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

QStringList linesOf(const TSendStatusFrm* window) {
    // Splits the memo on newlines, one status message per entry; an empty memo gives a list
    // holding one empty string, not an empty list.
    return window->Memo1->toPlainText().split('\n');
}

} // namespace

class TestSendWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void sendsWhileTheRegisterStaysUsable();
    void refusedAddressOrMissingTokenSendsNothing_data();
    void refusedAddressOrMissingTokenSendsNothing();
};

void TestSendWindow::sendsWhileTheRegisterStaysUsable() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {100, "Main engine"});
    FakeOffice office("tok-1");
    setOfficeUrl(t, office.url().toString());
    QVERIFY(quorvel::sync::writeToken(t.folder(), "tok-1"));

    // sendData returns before the office has answered, and changed is false because the send does
    // not alter the register.
    QVERIFY(!senddata::sendData(nullptr, t.data()).changed);
    QPointer<TSendStatusFrm> window = statusWindow();
    QVERIFY(window);
    // Back before the office answered: nothing waits for the network.
    QVERIFY(!window->Button1->isEnabled());
    QCOMPARE(linesOf(window), QStringList{"Please wait.. Trying to connect to server.."});
    // The close is refused while the send runs: the window stays visible, and the register still
    // takes a new row meanwhile.
    window->close();
    QVERIFY(window->isVisible());
    t.insert("HovedComp", {"CompNr", "Navnet"}, {101, "Generator"});

    // The test takes an enabled Button1 as the sign that the send has ended, and waits up to 20
    // seconds for it.
    QTRY_VERIFY_WITH_TIMEOUT(window->Button1->isEnabled(), 20000);
    const QStringList lines = linesOf(window);
    QCOMPARE(lines.last(), QStringLiteral("Data sent to server was OK."));
    QCOMPARE(lines.at(1), QStringLiteral("Connection OK"));
    // The token must never appear in what the user is shown.
    QVERIFY(!window->Memo1->toPlainText().contains("tok-1"));
    // The fake office's last received sequence must equal the newest Seq in Endringslogg, read
    // after the insert made while the window was open.
    QCOMPARE(office.lastSeq, t.value("SELECT max(Seq) FROM Endringslogg").toLongLong());
    QVERIFY(t.data().isOpen());
    window->Button1->click();
    // Clicking Button1 closes and deletes the window, which the QPointer shows by turning null.
    QTRY_VERIFY(window.isNull());
}

void TestSendWindow::refusedAddressOrMissingTokenSendsNothing_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("token");
    QTest::addColumn<QString>("failure");
    QTest::newRow("plain http to another machine")
        << "http://office.example.com/" << true
        << "Send data failed: The office address \"http://office.example.com/\" is refused";
    QTest::newRow("no token") << "https://office.example.com/" << false
                              << "Send data failed: There is no vessel token in";
}

// Each row either refuses the address or lacks the token; either way the window shows exactly two
// lines, the failure and the reassurance, and Button1 is enabled at once since nothing is left
// running.
void TestSendWindow::refusedAddressOrMissingTokenSendsNothing() {
    QFETCH(QString, url);
    QFETCH(bool, token);
    QFETCH(QString, failure);
    TestDatabase t;
    setOfficeUrl(t, url);
    if (token)
        QVERIFY(quorvel::sync::writeToken(t.folder(), "tok-1"));
    QVERIFY(!senddata::sendData(nullptr, t.data()).changed);
    TSendStatusFrm* window = statusWindow();
    QVERIFY(window);
    const QStringList lines = linesOf(window);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.first().startsWith(failure), qPrintable(lines.first()));
    QVERIFY(lines.last().startsWith("Nothing is lost"));
    QVERIFY(window->Button1->isEnabled());
    // Deleted here so that statusWindow cannot find it again in the next data row.
    delete window;
}

QTEST_MAIN(TestSendWindow)
#include "tst_sendwindow.moc"

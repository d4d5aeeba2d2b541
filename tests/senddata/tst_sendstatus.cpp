/*
 * Drives send data through the main window, where Ctrl+W on TMainForm starts a run. A zero-delay
 * timer, queued just before the key press, fires while the run is still processing events. It
 * checks that the database is closed, that the status window's OK button is disabled, and that a
 * second send, a tree click and closing either window are all refused. After the run it checks the
 * status window's title, texts, non-modal parenting, centring on screen and nine memo lines. It
 * then checks that the main window takes commands again, that a second send opens a second status
 * window and that OK deletes the first.
 */
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "senddata/SendDataRun.h"
#include "senddata/TSendStatusFrm.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

QList<TSendStatusFrm*> statusWindows(const TMainForm& form) {
    return form.findChildren<TSendStatusFrm*>();
}

// Mouse events for a tree go to its viewport, so the click lands at the centre of the row's visual
// rectangle there.
void clickNode(TMainForm& form, int row) {
    QTreeWidgetItem* node = treeOf(&form)->topLevelItem(row);
    QTest::mouseClick(treeOf(&form)->viewport(), Qt::LeftButton, {},
                      treeOf(&form)->visualItemRect(node).center());
}

} // namespace

class TestSendStatus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void sendDataFromTheMainWindow();
};

void TestSendStatus::sendDataFromTheMainWindow() {
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine").main(602, "Boiler");
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clickNode(form, 0);
    QCOMPARE(form.SelectedNumber(), QString("601"));

    // While the database is closed the window paints, but takes neither a second send, a tree
    // click nor a close, and the status window cannot be closed under the run.
    bool lookedDuringRun = false;
    // A zero-delay timer only runs when events are processed, so queued before Ctrl+W it fires
    // during the run's own event processing; lookedDuringRun shows it did.
    QTimer::singleShot(0, &form, [&] {
        lookedDuringRun = true;
        QCOMPARE(statusWindows(form).size(), 1);
        TSendStatusFrm* window = statusWindows(form).first();
        QVERIFY(!t.data().isOpen());
        QVERIFY(!window->Button1->isEnabled());
        QVERIFY(window->isEnabled());
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The second Ctrl+W, the click on row 1 and both closes must all be refused; after the run
        // there is still one status window and 601 is still selected.
        QTest::keyClick(&form, Qt::Key_W, Qt::ControlModifier);
        clickNode(form, 1);
        QVERIFY(!form.close());
        QVERIFY(!window->close());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
    });
    QTest::keyClick(&form, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(lookedDuringRun);

    QCOMPARE(statusWindows(form).size(), 1);
    QPointer<TSendStatusFrm> window = statusWindows(form).first();
    QCOMPARE(form.SelectedNumber(), QString("601"));
    QVERIFY(form.isVisible());
    QVERIFY(t.data().isOpen());
    QVERIFY(!QFileInfo::exists(sendPackagePath(t.data())));

    QCOMPARE(window->windowTitle(), QString("Status"));
    QCOMPARE(window->GroupBox1->title(), QString("Status:"));
    QCOMPARE(window->Button1->text(), QString("OK"));
    QVERIFY(window->Button1->isEnabled());
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QCOMPARE(window->parentWidget(), &form);
    const QPoint offCentre =
        window->frameGeometry().center() - window->screen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(QString("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    QStringList lines = window->Memo1->toPlainText().split('\n');
    QCOMPARE(lines.size(), 9);
    // The seventh line is the size line, whose number depends on the package, so it is matched by
    // pattern and removed before the other eight are compared.
    QVERIFY2(QRegularExpression("^Resulting file is: \\d+ kb$").match(lines[6]).hasMatch(),
             qPrintable(lines[6]));
    lines.removeAt(6);
    QCOMPARE(lines,
             (QStringList{"[Simulation mode]", "", "Please wait.. Trying to connect to server..",
                          "Connection OK", "Creating package please wait..", "Package done.",
                          "Trying to send file to server, please wait..",
                          "Data sent to server was OK."}));

    // Afterwards the main window takes commands again; each run has a window of its own.
    clickNode(form, 1);
    QCOMPARE(form.SelectedNumber(), QString("602"));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(statusWindows(form).size(), 2);
    QVERIFY(!window.isNull());

    QTest::mouseClick(window->Button1, Qt::LeftButton);
    // Keeps processing events until the QPointer goes null, in case the window is deleted later
    // rather than at once.
    QTRY_VERIFY(window.isNull());
    QCOMPARE(statusWindows(form).size(), 1);
}

QTEST_MAIN(TestSendStatus)
#include "tst_sendstatus.moc"

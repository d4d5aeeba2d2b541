// User paths that only a real desktop shows: the window manager activates a dialog after
// it is shown, and the focus arrives again. Run on an X server with a window manager
// (run-on-x-server); offscreen windows are active at once and hide these faults.
#include "../backup/ArchiveBytes.h"
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "app/TMainForm.h"
#include "backup/CreateBackup.h"
#include "backup/TRestoreBckFrm.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Acts on the next message box once it is the visible modal window, or fails after five
// seconds.
void onNextBox(std::function<void(QMessageBox*)> action, int triesLeft = 500) {
    QTimer::singleShot(10, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            action(box);
        else if (triesLeft > 0)
            onNextBox(action, triesLeft - 1);
        else
            QTest::qFail("no message box appeared", __FILE__, __LINE__);
    });
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typingCompletesTheSubComponentNumber();
    void restoreGivesTheKeysBackToTheMainWindow_data();
    void restoreGivesTheKeysBackToTheMainWindow();
};

void TestDesktop::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager: run through run-on-x-server");
    pinTestEnvironment();
}

// Select 601, Ctrl+J, type "2", Tab, the name, Enter: the new number is 601.2.
void TestDesktop::typingCompletesTheSubComponentNumber() {
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Engine"});
    MessageBoxRecorder boxes;
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.SelectNodeByNumber("601", false);

    QString typedInto;
    onNextModal([&](QWidget* modal) {
        // A failed check must not leave the dialog open over the test.
        const auto close = qScopeGuard([modal] {
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(modal));
        // Let the window manager's activation settle, as the user's first key would.
        QTest::qWait(200);
        auto* number = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(number);
        typedInto = number->objectName();
        QTest::keyClicks(number, "2");
        QTest::keyClick(number, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "Pump");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(form.TreeView1, Qt::Key_J, Qt::ControlModifier);

    QCOMPARE(typedInto, QString("edtCompNr"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(t.value("SELECT group_concat(UnderKompNr || '|' || Teksten) FROM UnderComp"
                     " WHERE ParentNodeNr = '601'")
                 .toString(),
             QString("601.2|Pump"));
}

void TestDesktop::restoreGivesTheKeysBackToTheMainWindow_data() {
    QTest::addColumn<bool>("sound"); // the archive restores, or it is refused
    QTest::newRow("restore done") << true;
    QTest::newRow("restore failed") << false;
}

// After a restore, done or not, typing goes to the main window's tree again. The boxes are
// real windows here, answered by keys, as the window manager sees them come and go.
void TestDesktop::restoreGivesTheKeysBackToTheMainWindow() {
    QFETCH(bool, sound);
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Engine"});
    QTemporaryDir work;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), work.path(), "Vessel", QDate(2024, 3, 5), {}, &made).ok());
    if (!sound)
        archive_test::writeFile(made.archivePath, QByteArray(4096, 'x'));
    TMainForm form(t.data(), Settings(t.folder()));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.TreeView1->setFocus();

    QStringList boxes;
    const auto answer = [&boxes](QMessageBox* box, QMessageBox::StandardButton button) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        boxes << box->text().section('\n', 0, 0);
        QTest::keyClick(box->button(button), Qt::Key_Space);
    };
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TRestoreBckFrm*>(modal);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->showFolder(work.path());
        dialog->FileListBox1->setCurrentRow(0);
        onNextBox([&](QMessageBox* question) {
            answer(question, QMessageBox::Yes);
            onNextBox([&](QMessageBox* result) { answer(result, QMessageBox::Ok); });
        });
        QTest::keyClick(dialog->OKBtn, Qt::Key_Space);
    });
    QTest::keyClick(form.TreeView1, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.last().startsWith("Restore done."), sound);
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.TreeView1));
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"

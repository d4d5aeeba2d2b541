// The main window reaches the expired-jobs commands: the Show menu items, the tool button
// and Ctrl+E are live, and "View todays expired jobs" says so when nothing is due.
#include "MessageBoxRecorder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "data/Settings.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

class TestSearchWiring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }

    void commandsAreReachable() {
        TestDatabase t;
        const Settings settings(t.folder());
        TMainForm window(t.data(), settings);
        QVERIFY(action(&window, "actExpiredSearch")->isEnabled());
        QCOMPARE(action(&window, "actExpiredSearch")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(child<QToolButton>(&window, "SpeedButton1")->isEnabled());
        QVERIFY(action(&window, "actTodaysExpiredJobs")->isEnabled());

        MessageBoxRecorder boxes;
        action(&window, "actTodaysExpiredJobs")->trigger();
        QCOMPARE(boxes.single().text, QString("No expired jobs today!"));
    }
};

QTEST_MAIN(TestSearchWiring)
#include "tst_searchwiring.moc"

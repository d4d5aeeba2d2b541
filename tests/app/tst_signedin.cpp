// The main window with users: each command open or closed for the signed-in role, who is
// signed in in the status bar and caption, a switch of user, commands reached without
// their button (a double click) refused, windows opened later closed alike, and no
// password or hash in the settings or the log.
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "data/Sql.h"
#include "spares/TLeverandListFrm.h"
#include "ui/KeyedList.h"
#include "users/CommandMark.h"
#include "users/Roles.h"
#include "users/Session.h"
#include "users/TPasswordFrm.h"
#include "users/TSignInForm.h"
#include "users/UserStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <map>

using users::Role;

namespace {

// One user put into the register with the crew: name, role and plain password.
struct CrewMember {
    const char* name;
    Role role;
    const char* password;
};
// One user for each of the three roles; passwordOf looks them up by name.
const CrewMember kCrew[] = {{"Kari", Role::ChiefEngineer, "Maskin-rom 7"},
                            {"Ola", Role::Engineer, "Smøreolje 42"},
                            {"Vera", Role::Viewer, "Bare se 2026"}};

// Exact match on the name; an unknown name gives an empty string.
QString passwordOf(const QString& name) {
    for (const CrewMember& member : kCrew) {
        if (name == QLatin1String(member.name))
            return QString::fromUtf8(member.password);
    }
    return {};
}

// QVERIFY returns only from this helper, so a failed addUser is recorded while the calling test
// goes on.
void addCrew(const QSqlDatabase& db) {
    for (const CrewMember& member : kCrew)
        QVERIFY(users::addUser(db, member.name, member.role, member.password).ok());
}

// A session signed in as `name`; nobody with an empty name.
std::unique_ptr<users::Session> signedIn(TestDatabase& t, const QString& name) {
    // QVERIFY cannot return from a function with a value, so a failure here uses qFatal and ends
    // the whole run.
    auto session = std::make_unique<users::Session>(t.data());
    if (!session->signInNeeded().ok())
        qFatal("the users cannot be read");
    // An empty name skips signIn, giving a session in which nobody is signed in.
    if (!name.isEmpty() && !session->signIn(name, passwordOf(name)).status.ok())
        qFatal("%s cannot sign in", qPrintable(name));
    return session;
}

// A command is either a QAction, which is no widget, or a widget, so the action case is tried
// first.
bool isOpen(QObject* command) {
    if (auto* action = qobject_cast<QAction*>(command))
        return action->isEnabled();
    return static_cast<QWidget*>(command)->isEnabled();
}

// Same split as isOpen: the tooltip of the action or of the widget.
QString toolTipOf(QObject* command) {
    if (auto* action = qobject_cast<QAction*>(command))
        return action->toolTip();
    return static_cast<QWidget*>(command)->toolTip();
}

// A missing label gives "no status", which differs from the empty text a test may expect.
QString statusOf(QWidget* form) {
    auto* label = child<QLabel>(form, "StatusUser");
    return label ? label->text() : QString("no status");
}

// Rejects a modal window that opens although the test expects none, and names its class.
class NoModal {
public:
    // Every 100 ms it looks for an active modal dialog, records its class name and rejects it, so
    // a dialog that should not open neither blocks the test nor goes unseen.
    NoModal() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_seen << QLatin1String(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        m_timer.start(100);
    }
    QStringList seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

} // namespace

class TestSignedIn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Drops the cached forms at the end of the run, while the databases they were built on still
    // exist.
    void cleanupTestCase() { m_forms.clear(); }
    void everyCommandHasAGroup();
    void commandsByRole_data();
    void commandsByRole();
    void switchUserOpensTheCommands();
    void doubleClickIsRefused_data();
    void doubleClickIsRefused();
    void windowsOpenedLaterAreClosedAlike();
    void secretsStayOutOfSettingsAndLog();

private:
    // The main window of the register without users (""), or signed in as `user` on the
    // register with the crew; made once, since every sign-in spends a password hash.
    TMainForm& formOf(const QString& user);

    // Database without users, for the forms of an empty user name.
    std::unique_ptr<TestDatabase> m_empty;
    // Database with the three users added once in initTestCase.
    std::unique_ptr<TestDatabase> m_crew;
    // One form per user name, empty name for the register without users; commandsByRole rows reuse
    // them.
    std::map<QString, std::unique_ptr<TMainForm>> m_forms;
};

// The crew is added only to m_crew; m_empty keeps no users at all.
void TestSignedIn::initTestCase() {
    pinTestEnvironment();
    m_empty = std::make_unique<TestDatabase>();
    m_crew = std::make_unique<TestDatabase>();
    addCrew(m_crew->db());
}

// operator[] inserts an empty pointer on the first lookup of a name; it is filled here once and
// reused by later calls.
TMainForm& TestSignedIn::formOf(const QString& user) {
    std::unique_ptr<TMainForm>& form = m_forms[user];
    if (!form) {
        TestDatabase& t = user.isEmpty() ? *m_empty : *m_crew;
        form = std::make_unique<TMainForm>(t.data(), Settings(t.folder()), signedIn(t, user));
    }
    return *form;
}

// A command added without a group would stay open to every role.
void TestSignedIn::everyCommandHasAGroup() {
    TestDatabase t;
    TMainForm form(t.data(), Settings(t.folder()));
    // Commands that change nothing in the register, or that a user runs for himself.
    const QStringList everyone = {"actExit",          "actHomepage",     "actEmailAuthor",
                                  "actPdfManual",     "actAboutProgram", "actSwitchUser",
                                  "actChangePassword"};
    QStringList withoutGroup;
    // Every action whose name starts with "act", outside the list above, must carry a mark.
    for (QAction* command : form.findChildren<QAction*>()) {
        const QString name = command->objectName();
        if (name.startsWith("act") && !everyone.contains(name) && !users::markedCommand(command))
            withoutGroup << name;
    }
    // Buttons without a name and the internal ones named "qt_" are skipped.
    for (QAbstractButton* command : form.findChildren<QAbstractButton*>()) {
        const QString name = command->objectName();
        // The tab bar's own scroll arrows are no commands.
        if (!name.isEmpty() && !name.startsWith("qt_") &&
            !qobject_cast<QTabBar*>(command->parent()) && !users::markedCommand(command))
            withoutGroup << name;
    }
    QVERIFY2(withoutGroup.isEmpty(), qPrintable(withoutGroup.join(", ")));
}

void TestSignedIn::commandsByRole_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("open");
    // Open or closed without users, then for Kari (chief engineer), Ola (engineer) and Vera
    // (viewer): menu, pop-up menu, tool-bar, tree and tab commands of every group.
    const struct {
        const char* command;
        // Character i belongs to user i of the users array below; 'y' means open.
        const char* open; // without users, chief engineer, engineer, viewer
    } table[] = {
        {"actCreateBackup", "yyyy"},
        {"actSendData", "yyyy"},
        {"actReports", "yyyy"},
        {"SpeedButton1", "yyyy"},
        {"btnHistoryMoreInfo", "yyyy"},
        {"btnSignOut", "yyyn"},
        {"actNewMainComponent", "yyyn"},
        {"actEditComponent", "yyyn"},
        {"SpeedButton8", "yyyn"},
        {"btnAddJob", "yyyn"},
        {"btnEditSparePart", "yyyn"},
        {"btnEditSpecification", "yyyn"},
        {"actDeleteComponent", "yynn"},
        {"SpeedButton9", "yynn"},
        {"btnDeleteJob", "yynn"},
        {"btnHistoryDelete", "yynn"},
        {"actRestoreBackup", "yynn"},
        {"actUsers", "yynn"},
        // Present but not built: closed for everyone, whatever the role.
        {"actNewSparePart", "nnnn"},
    };
    const char* const users[] = {"", "Kari", "Ola", "Vera"};
    for (const auto& row : table) {
        for (int i = 0; i < 4; ++i) {
            // For example, {"actDeleteComponent", "yynn"} gives the row "actDeleteComponent Ola",
            // expecting the command closed.
            QTest::addRow("%s %s", row.command, *users[i] ? users[i] : "without users")
                << QString(users[i]) << QString(row.command) << (row.open[i] == 'y');
        }
    }
}

void TestSignedIn::commandsByRole() {
    QFETCH(QString, user);
    QFETCH(QString, command);
    QFETCH(bool, open);
    // Looks the command up by object name on the cached form of that user.
    QObject* found = child<QObject>(&formOf(user), qPrintable(command));
    QVERIFY(found);
    QCOMPARE(isOpen(found), open);
    // A command closed to the role says who may use it.
    if (!open && !user.isEmpty() && command != "actNewSparePart")
        QVERIFY2(toolTipOf(found).startsWith("Only a chief engineer"),
                 qPrintable(toolTipOf(found)));
}

void TestSignedIn::switchUserOpensTheCommands() {
    {
        // Without users nothing tells of them.
        TestDatabase t;
        TMainForm form(t.data(), Settings(t.folder()));
        // Without users the caption carries no user name.
        QCOMPARE(form.windowTitle(), QString("Quorvel - v4.0"));
        QCOMPARE(statusOf(&form), QString());
        QVERIFY(!action(&form, "actSwitchUser")->isEnabled());
    }
    TestDatabase t;
    addCrew(t.db());
    MessageBoxRecorder boxes;
    // Signed in as the viewer, who may not add a main component.
    auto form = std::make_unique<TMainForm>(t.data(), Settings(t.folder()), signedIn(t, "Vera"));
    QCOMPARE(form->windowTitle(), QString("Quorvel - v4.0 - Vera"));
    QCOMPARE(statusOf(form.get()), QString("Vera (viewer)"));
    QAction* add = action(form.get(), "actNewMainComponent");
    QVERIFY(!add->isEnabled());

    // The sign-in dialog is answered with the chief engineer's name and password.
    onNextModal([](QWidget* modal) {
        auto* signIn = qobject_cast<TSignInForm*>(modal);
        QVERIFY(signIn);
        signIn->edtUserName->setText("Kari");
        signIn->edtPassword->setText(passwordOf("Kari"));
        signIn->OKBtn->click();
    });
    action(form.get(), "actSwitchUser")->trigger();
    // The switch shows no message box.
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(form->windowTitle(), QString("Quorvel - v4.0 - Kari"));
    QCOMPARE(statusOf(form.get()), QString("Kari (chief engineer)"));
    QVERIFY(add->isEnabled());
    // Once open, the command gets back its own tooltip in place of the role text.
    QCOMPARE(add->toolTip(), QString("New main component"));
    QVERIFY(action(form.get(), "actDeleteComponent")->isEnabled());
    // Closed for every role, the chief engineer included.
    QVERIFY(!action(form.get(), "actNewSparePart")->isEnabled());
    // The data layer now records the new user.
    QCOMPARE(t.data().userName(), QString("Kari"));

    // A switch given up keeps the user signed in.
    onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    action(form.get(), "actSwitchUser")->trigger();
    QCOMPARE(statusOf(form.get()), QString("Kari (chief engineer)"));

    // Closing the program signs the user out.
    form.reset();
    // The newest event row in the change log, its event name and row key, shows the chief engineer
    // signed out.
    QCOMPARE(t.value("SELECT json_extract(After, '$.event') || ' ' || RowKey FROM Endringslogg"
                     " WHERE Op = 'event' ORDER BY Seq DESC LIMIT 1")
                 .toString(),
             QString("sign-out Kari"));
}

void TestSignedIn::doubleClickIsRefused_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("job") << "ListView1";
    QTest::newRow("spare part") << "ListView3";
}

// A double click on a job or spare part row reaches the command without its button; for the viewer
// it must show only the refusal.
void TestSignedIn::doubleClickIsRefused() {
    QFETCH(QString, list);
    TestDatabase t;
    RegisterBuilder(t).main(601, "Engine");
    RegisterBuilder(t).job("601");
    RegisterBuilder(t).part("601");
    addCrew(t.db());
    MessageBoxRecorder boxes;
    // Runs before the double click, so a dialog opened despite the refusal would be rejected and
    // named.
    NoModal noModal;
    TMainForm form(t.data(), Settings(t.folder()), signedIn(t, "Vera"));
    form.SelectNodeByNumber("601", false);
    form.ShowSelectedComponent();
    auto* rows = child<QTreeWidget>(&form, qPrintable(list));
    QVERIFY(rows && rows->topLevelItemCount() == 1);
    // Emits the signal directly, as a real double click on the first row would.
    emit rows->itemDoubleClicked(rows->topLevelItem(0), 0);
    QCOMPARE(boxes.texts(),
             QStringList{"Only a chief engineer or an engineer may use this command."});
    QCOMPARE(noModal.seen(), QStringList());
}

void TestSignedIn::windowsOpenedLaterAreClosedAlike() {
    TestDatabase t;
    // One supplier, so row 0 exists to be selected.
    t.insert("Leverandoer", {"NAVN"}, {"Nordvik AS"});
    addCrew(t.db());
    MessageBoxRecorder boxes;
    TMainForm form(t.data(), Settings(t.folder()), signedIn(t, "Vera"));
    QStringList open;
    onNextModal([&](QWidget* modal) {
        auto* suppliers = qobject_cast<TLeverandListFrm*>(modal);
        QVERIFY(suppliers);
        // Choosing a supplier enables its buttons; the change commands stay closed.
        ui::selectRow(suppliers->DBGrid1, 0);
        // Called after the selection to set the buttons for the chosen supplier.
        suppliers->CheckEnableButtons();
        for (const char* name : {"Button4", "Button6", "Button5", "Button1", "Button3"})
            if (child<QPushButton>(suppliers, name)->isEnabled())
                open << name;
        suppliers->reject();
    });
    action(&form, "actSupplierList")->trigger();
    // Only Button1 and Button3 stay open for the viewer, in the loop's order of names.
    QCOMPARE(open, (QStringList{"Button1", "Button3"}));
}

void TestSignedIn::secretsStayOutOfSettingsAndLog() {
    // Static, because the handler is a captureless lambda turned into a function pointer and
    // cannot capture a local.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    // Puts the previous handler back on every way out, a failed check included.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    TestDatabase t;
    addCrew(t.db());
    // Writes a value first, so the file exists and the later check proves the right file was read.
    QSettings(t.folder() + "/Quorvel.ini", QSettings::IniFormat).setValue("VesselName", "MV Test");
    MessageBoxRecorder boxes;
    TMainForm form(t.data(), Settings(t.folder()), signedIn(t, "Ola"));
    onNextModal([](QWidget* modal) {
        auto* signIn = qobject_cast<TSignInForm*>(modal);
        QVERIFY(signIn);
        signIn->edtUserName->setText("Vera");
        signIn->edtPassword->setText(passwordOf("Vera"));
        signIn->OKBtn->click();
    });
    // Switches to the viewer, whose password is changed next.
    action(&form, "actSwitchUser")->trigger();
    onNextModal([](QWidget* modal) {
        auto* password = qobject_cast<TPasswordFrm*>(modal);
        QVERIFY(password);
        password->edtPresent->setText(passwordOf("Vera"));
        password->edtPassword->setText("Nytt passord 1");
        password->edtRepeated->setText("Nytt passord 1");
        password->OKBtn->click();
    });
    action(&form, "actChangePassword")->trigger();
    QCOMPARE(boxes.texts(), QStringList{"Your password is changed."});

    // Both old passwords, the new one and every stored hash, read after the change.
    QStringList secrets = {passwordOf("Ola"), passwordOf("Vera"), "Nytt passord 1"};
    QSqlQuery hashes(t.db());
    QVERIFY(sql::exec(hashes, "SELECT PassordHash FROM Brukere").ok());
    while (hashes.next())
        secrets << hashes.value(0).toString();
    QFile settings(t.folder() + "/Quorvel.ini");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString settingsText = QString::fromUtf8(settings.readAll());
    QVERIFY(settingsText.contains("MV Test"));
    for (const QString& secret : std::as_const(secrets)) {
        QVERIFY2(!settingsText.contains(secret), qPrintable(secret));
        // No log message seen during the test may contain any of them.
        QVERIFY2(!messages.join('\n').contains(secret), qPrintable(secret));
    }
}

// Creates the application and runs the slots of TestSignedIn in order.
QTEST_MAIN(TestSignedIn)
#include "tst_signedin.moc"

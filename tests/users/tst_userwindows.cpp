// The users windows: sign-in right, wrong and slowed down without freezing; the first user
// a chief engineer, signed in at once; every bad input refused at its field; one's own
// password after the present one; and marked commands opened and closed by role, also in
// windows shown later and when their window enables them.
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "ui/KeyedList.h"
#include "users/CommandGate.h"
#include "users/CommandMark.h"
#include "users/Session.h"
#include "users/TPasswordFrm.h"
#include "users/TSignInForm.h"
#include "users/TUserFrm.h"
#include "users/TUsersForm.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace users;

namespace {

// Same chief engineer password as in tst_users.cpp; the viewer's is used for Vera.
const QString kChiefPassword = QStringLiteral("Maskin-rom 7");
const QString kViewerPassword = QStringLiteral("Bare se 2026");

// Kari, the chief engineer, comes first because the first user of a register must be a chief
// engineer.
void addCrew(const QSqlDatabase& db) {
    QVERIFY(addUser(db, "Kari", Role::ChiefEngineer, kChiefPassword).ok());
    QVERIFY(addUser(db, "Vera", Role::Viewer, kViewerPassword).ok());
}

// Types the name and password and presses the sign-in button.
void signIn(TSignInForm& form, const QString& name, const QString& password) {
    // click() emits clicked at once, so the form's answer comes before this returns unless the
    // form waits in the message loop, as in wrongPasswordWaitsWithoutFreezing.
    form.edtUserName->setText(name);
    form.edtPassword->setText(password);
    form.OKBtn->click();
}

// The crew's register, a session on it and its sign-in window, shown.
struct SignInWindow {
    // Members are built in declaration order: t, then a session on t.data(), then the form whose
    // callback calls that session. The body then adds the crew and shows the form.
    SignInWindow() {
        addCrew(t.db());
        form.show();
    }
    TestDatabase t;
    Session session{t.data()};
    // The form gets only a title and a function from name and password to a sign-in answer. It
    // reaches the Session only through this lambda, which captures this.
    TSignInForm form{"Sign in",
                     [this](const QString& n, const QString& p) { return session.signIn(n, p); }};
};

} // namespace

class TestUserWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void signInRightAndWrong_data();
    void signInRightAndWrong();
    void wrongPasswordWaitsWithoutFreezing();
    void firstUserIsAChiefEngineerAndSignsIn();
    void badNewUserIsRefusedAtItsField_data();
    void badNewUserIsRefusedAtItsField();
    void ownPasswordNeedsThePresentOne();
    void nobodyRemovesOrDemotesThemselves();
    void commandsOpenAndCloseByRole();
};

void TestUserWindows::signInRightAndWrong_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal"); // empty: signed in
    QTest::addColumn<QString>("focus");
    // The lower-case "kari" signs in the stored user Kari.
    QTest::newRow("right") << "kari" << kChiefPassword << ""
                           << "";
    QTest::newRow("wrong password")
        << "Kari" << kViewerPassword << "The user name or the password is wrong."
        << "edtPassword";
    QTest::newRow("unknown name") << "Per" << kChiefPassword
                                  << "The user name or the password is wrong."
                                  << "edtPassword";
    // A name of one blank gets its own message and focus goes to the name field, not the password
    // field.
    QTest::newRow("no name") << " " << kChiefPassword << "Type your user name."
                             << "edtUserName";
}

void TestUserWindows::signInRightAndWrong() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QFETCH(QString, focus);
    SignInWindow window;
    Session& session = window.session;
    TSignInForm& form = window.form;
    MessageBoxRecorder boxes;
    signIn(form, name, password);
    if (refusal.isEmpty()) {
        // Success accepts the dialog, shows no message box and empties the password field.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(session.user()->name, QString("Kari"));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(form.edtPassword->text().isEmpty());
        return;
    }
    QCOMPARE(boxes.texts(), QStringList{refusal});
    QVERIFY(form.isVisible());
    QVERIFY(!session.user());
    // focus names the widget expected to hold focus after the refusal.
    QCOMPARE(form.focusWidget()->objectName(), focus);
    // The password is typed again after a refusal.
    QVERIFY(form.edtPassword->text().isEmpty() || focus == "edtUserName");
}

void TestUserWindows::wrongPasswordWaitsWithoutFreezing() {
    SignInWindow window;
    TSignInForm& form = window.form;
    MessageBoxRecorder boxes;
    // The first four wrong tries are each answered at once with a message box.
    for (int i = 0; i < 4; ++i)
        signIn(form, "Kari", "wrong password");
    QCOMPARE(boxes.texts().size(), 4);

    // The fifth is answered a second later; the window paints and takes Cancel meanwhile.
    QElapsedTimer clock;
    clock.start();
    signIn(form, "Kari", "wrong password");
    // Not answered within the click: the wait runs in the message loop.
    QCOMPARE(boxes.texts().size(), 4);
    // While waiting, the label reads "Checking..." and OK and the password field are disabled.
    // Cancel stays enabled.
    QCOMPARE(form.lblWaiting->text(), QString("Checking..."));
    QVERIFY(!form.OKBtn->isEnabled() && !form.edtPassword->isEnabled());
    QVERIFY(form.CancelBtn->isEnabled());
    // QTRY_COMPARE_WITH_TIMEOUT spins the event loop for up to 3000 ms, enough for the 1000 ms
    // wait. The elapsed check shows the answer did not come sooner.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts().size(), 5, 3000);
    QVERIFY(clock.elapsed() >= 1000);
    QCOMPARE(boxes.texts().last(), QString("The user name or the password is wrong."));
    // After the answer, OK and the password field work again and focus returns to the password.
    QVERIFY(form.OKBtn->isEnabled() && form.edtPassword->isEnabled());
    QCOMPARE(form.focusWidget(), form.edtPassword);
}

void TestUserWindows::firstUserIsAChiefEngineerAndSignsIn() {
    TestDatabase t;
    Session session(t.data());
    // An empty register needs no sign-in, so the users window can be opened by nobody.
    QCOMPARE(session.signInNeeded().value(), false);
    MessageBoxRecorder boxes;
    TUsersForm users(t.data(), session);
    // The list is empty, and changing a password is closed while nobody is signed in.
    QCOMPARE(users.lstUsers->topLevelItemCount(), 0);
    QVERIFY(!users.btnChangePassword->isEnabled());
    QString role;
    bool roleFixed = false;
    // onNextModal runs the lambda on the next modal window, the TUserFrm opened by btnAddUser. The
    // values read inside are checked after the click returns.
    onNextModal([&](QWidget* modal) {
        auto* form = qobject_cast<TUserFrm*>(modal);
        QVERIFY(form);
        role = form->cmbRole->currentText();
        roleFixed = !form->cmbRole->isEnabled();
        form->edtUserName->setText("Kari");
        form->edtPassword->setText(kChiefPassword);
        form->edtRepeated->setText(kChiefPassword);
        form->OKBtn->click();
    });
    users.btnAddUser->click();
    // For the first user the role is preset to chief engineer and the role box is disabled.
    QCOMPARE(role, QString("chief engineer"));
    QVERIFY(roleFixed);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(users.lstUsers->topLevelItem(0)->text(1), QString("chief engineer"));
    // Adding the first user also signs that user in, which opens password change.
    QCOMPARE(session.user()->name, QString("Kari"));
    QCOMPARE(session.role(), std::optional<Role>(Role::ChiefEngineer));
    QVERIFY(users.btnChangePassword->isEnabled());
}

void TestUserWindows::badNewUserIsRefusedAtItsField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // The good password is long enough, so each row fails only at the field it tests.
    const QString good = "Langt passord";
    QTest::newRow("empty name") << "  " << good << good << "A user name cannot be empty."
                                << "edtUserName";
    QTest::newRow("name taken in other case")
        << "KARI" << good << good << "The user name \"Kari\" is already taken."
        << "edtUserName";
    QTest::newRow("name too long")
        << QString(51, 'x') << good << good << "A user name has at most 50 characters."
        << "edtUserName";
    QTest::newRow("short password") << "Ola"
                                    << "kort"
                                    << "kort"
                                    << "A password has at least 8 characters."
                                    << "edtPassword";
    // The two entries differ only in the case of one letter, and that is enough to be refused.
    QTest::newRow("passwords differ") << "Ola" << good << "Langt Passord"
                                      << "The two passwords differ: type the new one again."
                                      << "edtRepeated";
}

void TestUserWindows::badNewUserIsRefusedAtItsField() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    QFETCH(QString, field);
    TestDatabase t;
    addCrew(t.db());
    Session session(t.data());
    QVERIFY(session.signIn("Kari", kChiefPassword).status.ok());
    const Result<QList<User>> existing = readUsers(t.db());
    QVERIFY(existing.ok());
    MessageBoxRecorder boxes;
    // The form gets the current users, so its name check finds "KARI" as Kari.
    TUserFrm form(t.data(), session, *existing);
    form.show();
    QVERIFY(form.cmbRole->isEnabled());
    form.edtUserName->setText(name);
    form.edtPassword->setText(password);
    form.edtRepeated->setText(repeated);
    form.OKBtn->click();
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(form.focusWidget()->objectName(), field);
    // After the refusal the form stays open and the register still has only its two users.
    QVERIFY(form.isVisible());
    QCOMPARE(readUsers(t.db())->size(), 2);
}

void TestUserWindows::ownPasswordNeedsThePresentOne() {
    TestDatabase t;
    addCrew(t.db());
    Session session(t.data());
    QVERIFY(session.signIn("Vera", kViewerPassword).status.ok());
    MessageBoxRecorder boxes;
    TPasswordFrm form(session);
    form.show();
    // A wrong present password with valid new ones is refused; the present field is emptied and
    // takes focus.
    form.edtPresent->setText("not the one");
    form.edtPassword->setText("Nytt passord");
    form.edtRepeated->setText("Nytt passord");
    form.OKBtn->click();
    QCOMPARE(boxes.texts(), QStringList{"The present password is wrong."});
    QCOMPARE(form.focusWidget(), form.edtPresent);
    QVERIFY(form.edtPresent->text().isEmpty());

    // Only the present password is typed again; the two new-password fields keep their text.
    form.edtPresent->setText(kViewerPassword);
    form.OKBtn->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // checkPassword yields a Result holding an optional; a value means the password matched.
    QVERIFY(checkPassword(t.db(), "Vera", "Nytt passord")->has_value());
}

void TestUserWindows::nobodyRemovesOrDemotesThemselves() {
    TestDatabase t;
    addCrew(t.db());
    // Per is a second chief engineer, so demoting Kari is not blocked by the last-chief rule and
    // the refusal must come from the rule against changing one's own role.
    QVERIFY(addUser(t.db(), "Per", Role::ChiefEngineer, kChiefPassword).ok());
    Session session(t.data());
    QVERIFY(session.signIn("Kari", kChiefPassword).status.ok());
    MessageBoxRecorder boxes;
    TUsersForm users(t.data(), session);
    QVERIFY(ui::selectKey(users.lstUsers, "Kari"));
    QVERIFY(!users.btnResetPassword->isEnabled()); // one's own goes through the present one
    users.btnRemoveUser->click();
    QCOMPARE(boxes.texts(), QStringList{"You cannot remove yourself while signed in."});

    boxes.clear();
    // The refused form stays open, as badNewUserIsRefusedAtItsField shows, so reject() closes it
    // and lets the click on btnChangeRole return.
    onNextModal([&](QWidget* modal) {
        auto* form = qobject_cast<TUserFrm*>(modal);
        QVERIFY(form);
        form->cmbRole->setCurrentText("viewer");
        form->OKBtn->click();
        form->reject();
    });
    users.btnChangeRole->click();
    QCOMPARE(boxes.texts(), QStringList{"Another chief engineer changes your own role."});
    // Kari, first in the list readUsers returns here, is still a chief engineer.
    QCOMPARE(readUsers(t.db())->first().role, Role::ChiefEngineer);

    // Another user is removed after the question, and the list follows.
    boxes.clear();
    // The removal asks a question first, and the recorder answers it with Yes.
    boxes.expectAnswer(QMessageBox::Yes);
    QVERIFY(ui::selectKey(users.lstUsers, "Vera"));
    users.btnRemoveUser->click();
    QCOMPARE(ui::keys(users.lstUsers), (QStringList{"Kari", "Per"}));
}

void TestUserWindows::commandsOpenAndCloseByRole() {
    TestDatabase t;
    addCrew(t.db());
    Session session(t.data());
    QVERIFY(session.signIn("Vera", kViewerPassword).status.ok());

    QWidget window;
    // The buttons and the action are children of the window, which deletes them.
    auto* look = new QPushButton("Look", &window);
    auto* edit = new QPushButton("Edit", &window);
    edit->setToolTip("Edits it");
    // This action is disabled before any gating, for a reason of its own.
    auto* later = new QAction("Not built yet", &window);
    later->setEnabled(false);
    // markCommand tags each widget or action with a command group for the gate to check against
    // the session's role.
    markCommand(look, CommandGroup::Look);
    markCommand(edit, CommandGroup::Edit);
    markCommand(later, CommandGroup::Edit);
    new CommandGate(session, &window); // owned by the window
    window.show();                     // gated as it is shown
    QVERIFY(look->isEnabled());
    QVERIFY(!edit->isEnabled());
    // A closed command's tooltip is replaced by the refusal text, and its own tooltip comes back
    // when the command opens again.
    QCOMPARE(edit->toolTip(), refusalText(CommandGroup::Edit));
    // The window enabling its button (on a selection) does not open it.
    edit->setEnabled(true);
    QVERIFY(!edit->isEnabled());

    QVERIFY(session.switchTo("Kari", kChiefPassword).status.ok());
    // After the switch to Kari, gateCommands applies her role to the window's marked commands
    // again.
    gateCommands(&window, session);
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->toolTip(), QString("Edits it"));
    // What was disabled for a reason of its own stays so.
    QVERIFY(!later->isEnabled());
    QCOMPARE(later->toolTip(), QString("Not built yet"));
}

// QTEST_MAIN supplies main; the moc include serves the Q_OBJECT class declared in this file.
QTEST_MAIN(TestUserWindows)
#include "tst_userwindows.moc"

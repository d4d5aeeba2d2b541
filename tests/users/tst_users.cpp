// Users, roles and sign-in: who may do what, the names and passwords a register accepts,
// sign-in right, wrong and slowed down, a damaged users table, the events the journal
// keeps, and the password or its hash nowhere it does not belong.
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "users/Passwords.h"
#include "users/Roles.h"
#include "users/Session.h"
#include "users/SignInThrottle.h"
#include "users/UserStore.h"

#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace users;
using namespace std::chrono_literals;

// Registers the two enums with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// them as data columns in roleTable_data and roleTable.
Q_DECLARE_METATYPE(users::Role)
Q_DECLARE_METATYPE(users::CommandGroup)

namespace {

// Both passwords are reused across this file: addCrew stores them, and secretsAreKeptNowhereElse
// searches the journal, the log messages and the data files for exactly these strings. Changing
// one changes what that search looks for.
const QString kChiefPassword = QStringLiteral("Maskin-rom 7");
// The ø makes this password non-ASCII, so its UTF-8 bytes and its UTF-16 bytes differ from each
// other and from any one-byte-per-letter form the file search might otherwise miss.
const QString kEngineerPassword = QStringLiteral("Smøreolje 42");

// A register with the chief engineer "Kari" and the engineer "Ola".
void addCrew(const QSqlDatabase& db) {
    // Kari goes first because an empty register accepts only a chief engineer as its first user,
    // as lastChiefEngineerStays shows; swapping the two lines makes Ola's add fail. A failing
    // QVERIFY here returns from this helper only, though the calling test is already marked
    // failed.
    QVERIFY(addUser(db, "Kari", Role::ChiefEngineer, kChiefPassword).ok());
    QVERIFY(addUser(db, "Ola", Role::Engineer, kEngineerPassword).ok());
}

// The journal's event rows after `seq`: "UserName: event subject".
QStringList eventsAfter(const QSqlDatabase& db, qint64 seq) {
    // Each entry has the form "UserName: event RowKey". A user name left empty, as for events
    // before anyone signed in, gives a leading ": ".
    QStringList events;
    QSqlQuery query(db);
    // Takes only rows whose Op is 'event' with a Seq above the mark, in Seq order, so the list
    // follows the order of journaling. json_extract pulls the event name out of the JSON in After.
    // If the query fails, the list is the single word "unreadable", so a comparison fails visibly
    // instead of matching an empty list.
    if (!sql::exec(query,
                   "SELECT UserName, json_extract(After, '$.event'), RowKey FROM Endringslogg"
                   " WHERE Op = 'event' AND Seq > ? ORDER BY Seq",
                   {seq}))
        return {"unreadable"};
    while (query.next())
        events << QStringLiteral("%1: %2 %3")
                      .arg(query.value(0).toString(), query.value(1).toString(),
                           query.value(2).toString());
    return events;
}

// The highest journal Seq serves as a mark: eventsAfter lists what came after it, and comparing it
// before and after a call shows whether that call journaled anything.
qint64 lastSeq(const QSqlDatabase& db) {
    return scalarOf(db, "SELECT max(Seq) FROM Endringslogg").toLongLong();
}

// A clock the test moves by hand.
struct ManualClock {
    // Starts at the steady clock's epoch; tests move it forward with += to step through the
    // throttle's waits without sleeping.
    std::chrono::steady_clock::time_point now{};
    // The lambda captures this and reads now at each call, so later += moves are seen by the
    // session. The ManualClock must outlive the Session that holds this function.
    SignInThrottle::Clock function() {
        return [this] { return now; };
    }
};

} // namespace

// QTest runs each private slot in declaration order. A slot named with _data fills the rows for
// the slot of the same name without that suffix, which then runs once per row.
class TestUsers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void roleTable_data();
    void roleTable();
    void refusalNamesTheRoles();
    void userNames_data();
    void userNames();
    void nameIsStoredAsTyped();
    void passwordLength_data();
    void passwordLength();
    void lastChiefEngineerStays();
    void signInRightAndWrong();
    void delayPolicy_data();
    void delayPolicy();
    void wrongPasswordsAreSlowedDown();
    void damagedUsersTableRefusesSignIn_data();
    void damagedUsersTableRefusesSignIn();
    void eventsAreJournaled();
    void passwordResetNeedsAChiefEngineer();
    void secretsAreKeptNowhereElse();
    void signedInNameSurvivesReopening();
};

// Covers every pair of the three roles and five groups, 15 rows in all: the chief engineer may use
// all groups, the engineer all but Manage and Approve, and the viewer only Look. A new role or
// group needs rows here.
void TestUsers::roleTable_data() {
    QTest::addColumn<Role>("role");
    QTest::addColumn<CommandGroup>("group");
    QTest::addColumn<bool>("allowed");
    const Role chief = Role::ChiefEngineer;
    const Role engineer = Role::Engineer;
    const Role viewer = Role::Viewer;
    QTest::newRow("chief looks") << chief << CommandGroup::Look << true;
    QTest::newRow("chief records") << chief << CommandGroup::Record << true;
    QTest::newRow("chief edits") << chief << CommandGroup::Edit << true;
    QTest::newRow("chief manages") << chief << CommandGroup::Manage << true;
    QTest::newRow("chief approves") << chief << CommandGroup::Approve << true;
    QTest::newRow("engineer looks") << engineer << CommandGroup::Look << true;
    QTest::newRow("engineer records") << engineer << CommandGroup::Record << true;
    QTest::newRow("engineer edits") << engineer << CommandGroup::Edit << true;
    QTest::newRow("engineer manages") << engineer << CommandGroup::Manage << false;
    QTest::newRow("engineer approves") << engineer << CommandGroup::Approve << false;
    QTest::newRow("viewer looks") << viewer << CommandGroup::Look << true;
    QTest::newRow("viewer records") << viewer << CommandGroup::Record << false;
    QTest::newRow("viewer edits") << viewer << CommandGroup::Edit << false;
    QTest::newRow("viewer manages") << viewer << CommandGroup::Manage << false;
    QTest::newRow("viewer approves") << viewer << CommandGroup::Approve << false;
}

void TestUsers::roleTable() {
    QFETCH(Role, role);
    QFETCH(CommandGroup, group);
    QFETCH(bool, allowed);
    // Tests the free function mayUse on a role; Session::mayUse, which also depends on who is
    // signed in, is tested in signInRightAndWrong.
    QCOMPARE(mayUse(role, group), allowed);
}

// The refusal text names every role allowed for the group, joined with "or". The loop then checks
// that roleName and roleFromName are inverse for all three names.
void TestUsers::refusalNamesTheRoles() {
    QCOMPARE(refusalText(CommandGroup::Manage),
             QString("Only a chief engineer may use this command."));
    QCOMPARE(refusalText(CommandGroup::Edit),
             QString("Only a chief engineer or an engineer may use this command."));
    QCOMPARE(rolesThatMay(CommandGroup::Record), QStringList({"chief engineer", "engineer"}));
    for (const QString& name : QStringList{"chief engineer", "engineer", "viewer"})
        QCOMPARE(roleName(*roleFromName(name)), name);
    // roleFromName matches only the exact lower-case spelling, so "Chief Engineer" yields no role.
    QVERIFY(!roleFromName("Chief Engineer"));
}

// An empty problem column means the name is accepted.
void TestUsers::userNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("plain") << "Per"
                           << "";
    QTest::newRow("empty") << ""
                           << "A user name cannot be empty.";
    QTest::newRow("blanks only") << "   "
                                 << "A user name cannot be empty.";
    // Fifty copies of the non-ASCII letter Æ are still accepted while 51 plain letters are
    // refused, so the limit is 50 characters, whatever their encoding.
    QTest::newRow("50 characters") << QString(50, QChar(0x00C6)) << "";
    QTest::newRow("51 characters") << QString(51, 'a') << "A user name has at most 50 characters.";
    QTest::newRow("taken") << "Kari"
                           << "The user name \"Kari\" is already taken.";
    // The refusal quotes the name as stored, not as typed: "OLA" reports "Ola".
    QTest::newRow("taken, other case") << "OLA"
                                       << "The user name \"Ola\" is already taken.";
    // Case folding also covers letters outside ASCII: "åSE" matches the stored "Åse".
    QTest::newRow("taken, other case of Å") << "åSE"
                                            << "The user name \"Åse\" is already taken.";
}

void TestUsers::userNames() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    // Ids 1 to 3. The last check passes Ola's id 2 so that her own name, in another case, is not
    // reported as taken.
    const QList<User> existing = {
        {1, "Kari", Role::ChiefEngineer}, {2, "Ola", Role::Engineer}, {3, "Åse", Role::Viewer}};
    // value_or turns "no problem" into an empty string, matching the empty column of the accepted
    // rows.
    QCOMPARE(nameProblem(name, existing).value_or(QString()), problem);
    // A user keeps its own name.
    QVERIFY(!nameProblem("ola", existing, 2));
}

void TestUsers::nameIsStoredAsTyped() {
    TestDatabase t;
    addCrew(t.db());
    // The name contains quotes, a semicolon and an SQL comment marker. The test passes only if it
    // is read back unchanged and the Brukere table still holds all three users.
    const QString odd = "Robert'); DROP TABLE Brukere;-- \"x\"";
    QVERIFY(addUser(t.db(), odd, Role::Viewer, "long enough").ok());
    const Result<QList<User>> users = readUsers(t.db());
    QVERIFY(users.ok());
    QCOMPARE(users->size(), 3);
    QVERIFY(std::any_of(users->begin(), users->end(),
                        [&](const User& user) { return user.name == odd; }));
    // The same name in another case is refused by the store too, not only by the check.
    const Status twice = addUser(t.db(), "KARI", Role::Viewer, "long enough");
    // Here too the refusal quotes the stored spelling "Kari", not the typed "KARI".
    QCOMPARE(twice.message(), QString("The user name \"Kari\" is already taken."));
}

void TestUsers::passwordLength_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    // Seven characters is refused and eight is accepted, so eight is the shortest password
    // allowed.
    QTest::newRow("7") << "1234567" << false;
    QTest::newRow("8") << "12345678" << true;
    // Four characters outside the basic plane are eight UTF-16 units, but four characters.
    QTest::newRow("4 wide characters") << QString::fromUtf8("🔧🔧🔧🔧") << false;
    // Eight letters with marks are 16 bytes in UTF-8 but eight characters, and are accepted.
    QTest::newRow("8 letters with marks") << "ÆØÅæøåÉé" << true;
}

void TestUsers::passwordLength() {
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // passwordProblem returns an empty optional for an acceptable password, so its negation is
    // true exactly when the row expects acceptance.
    QCOMPARE(!passwordProblem(password), accepted);
}

void TestUsers::lastChiefEngineerStays() {
    TestDatabase t;
    const QSqlDatabase db = t.db();
    // On an empty register an engineer is refused as the first user; only then does addCrew add
    // the chief engineer and the engineer.
    QCOMPARE(addUser(db, "Ola", Role::Engineer, kEngineerPassword).message(),
             QString("The first user is always a chief engineer."));
    addCrew(db);
    // removeUser finds the name in any case ("kari") before the last-chief rule refuses it.
    QCOMPARE(removeUser(db, "kari").message(),
             QString("The last chief engineer cannot be removed."));
    QCOMPARE(changeRole(db, "Kari", Role::Engineer).message(),
             QString("The last chief engineer cannot be given another role."));
    // Promoting Ola first leaves two chief engineers for a moment, so Kari may then be made a
    // viewer.
    QVERIFY(changeRole(db, "Ola", Role::ChiefEngineer).ok());
    QVERIFY(changeRole(db, "Kari", Role::Viewer).ok());
    // Ola is now the only chief engineer, so removing Ola is refused, while removing Kari, a
    // viewer by now, succeeds.
    QCOMPARE(removeUser(db, "Ola").message(),
             QString("The last chief engineer cannot be removed."));
    QVERIFY(removeUser(db, "Kari").ok());
    // Removing a name that is no longer in the register gets its own refusal.
    QCOMPARE(removeUser(db, "Kari").message(), QString("There is no user \"Kari\"."));
}

void TestUsers::signInRightAndWrong() {
    TestDatabase t;
    addCrew(t.db());
    Session session(t.data());
    // signInNeeded returns a Result; value() is true once the register holds users.
    QCOMPARE(session.signInNeeded().value(), true);

    // A wrong password for a known name and an unknown name get the same message, so a refusal
    // does not tell which of the two was wrong.
    SignInAnswer wrong = session.signIn("Ola", kChiefPassword);
    QCOMPARE(wrong.status.message(), QString("The user name or the password is wrong."));
    QVERIFY(!session.user());
    wrong = session.signIn("Nobody", kEngineerPassword);
    QCOMPARE(wrong.status.message(), QString("The user name or the password is wrong."));

    // The name is found in any letter case; the signed-in user is the one stored.
    QVERIFY(session.signIn("OLA", kEngineerPassword).status.ok());
    QCOMPARE(session.user()->name, QString("Ola"));
    QCOMPARE(session.role(), std::optional<Role>(Role::Engineer));
    // A successful sign-in also passes the name to the data object the session was built on.
    QCOMPARE(t.data().userName(), QString("Ola"));
    QVERIFY(session.mayUse(CommandGroup::Edit));
    QVERIFY(!session.mayUse(CommandGroup::Manage));
    // Nobody signed in on a register with users: every command is closed.
    QVERIFY(session.signOut().ok());
    QVERIFY(!session.mayUse(CommandGroup::Look));

    // Without users every command is open, once the register was asked.
    TestDatabase empty;
    Session open(empty.data());
    QVERIFY(!open.mayUse(CommandGroup::Look));
    QCOMPARE(open.signInNeeded().value(), false);
    QVERIFY(open.mayUse(CommandGroup::Manage));
}

// Rows 5, 6 and 7 give 1000, 2000 and 4000 ms, doubling per failure. The eleventh and the
// hundredth both give 60000 ms, the highest wait. The first four failures cost nothing.
void TestUsers::delayPolicy_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("first") << 1 << 0;
    QTest::newRow("fourth") << 4 << 0;
    QTest::newRow("fifth") << 5 << 1000;
    QTest::newRow("sixth") << 6 << 2000;
    QTest::newRow("seventh") << 7 << 4000;
    QTest::newRow("eleventh") << 11 << 60000;
    QTest::newRow("hundredth") << 100 << 60000;
}

void TestUsers::delayPolicy() {
    QFETCH(int, failures);
    QFETCH(int, milliseconds);
    // count() is compared as milliseconds, the unit of the rows.
    QCOMPARE(delayAfterFailures(failures).count(), milliseconds);
}

void TestUsers::wrongPasswordsAreSlowedDown() {
    TestDatabase t;
    addCrew(t.db());
    ManualClock clock;
    // The session reads time only through the manual clock, so every wait below is driven by the
    // += steps on clock.now.
    Session session(t.data(), clock.function());
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(session.signIn("Kari", "wrong password").delay, 0ms);
    const SignInAnswer fifth = session.signIn("Kari", "wrong password");
    QVERIFY(!fifth.status.ok());
    // The fifth straight failure starts a 1000 ms wait, matching delayPolicy.
    QCOMPARE(fifth.delay, 1000ms);

    // During the wait even the right password is not checked, nor journaled.
    const qint64 before = lastSeq(t.db());
    // At 400 ms into the 1000 ms wait, the time still to wait is 1000 − 400 = 600 ms, which the
    // early answer reports.
    clock.now += 400ms;
    const SignInAnswer early = session.signIn("Kari", kChiefPassword);
    QCOMPARE(early.status.message(), QString("Wait a moment before the next try."));
    QCOMPARE(early.delay, 600ms);
    QVERIFY(!session.user());
    // An unchanged last Seq shows that the early try left no row in the journal.
    QCOMPARE(lastSeq(t.db()), before);

    // 400 + 600 ms brings the clock to the end of the wait, so this try is checked. As the sixth
    // failure it sets a 2000 ms wait.
    clock.now += 600ms;
    QCOMPARE(session.signIn("Kari", "wrong again").delay, 2000ms);
    clock.now += 2000ms;
    // Once the 2000 ms have passed, the right password is accepted.
    QVERIFY(session.signIn("Kari", kChiefPassword).status.ok());
    // A sign-in that went right starts the count again.
    QVERIFY(session.signOut().ok());
    // After the success the failure count starts again at one, so this wrong try costs no wait.
    QCOMPARE(session.signIn("Kari", "wrong password").delay, 0ms);
}

// Each row breaks the table after addCrew in one way: a role value that names no role, a password
// column holding plain text, no chief engineer left, the table dropped, or a column dropped.
void TestUsers::damagedUsersTableRefusesSignIn_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("unknown role") << "UPDATE Brukere SET Rolle = 'admin' WHERE Navn = 'Ola'";
    QTest::newRow("clear password") << "UPDATE Brukere SET PassordHash = 'secret123'";
    QTest::newRow("no chief engineer") << "DELETE FROM Brukere WHERE Navn = 'Kari'";
    QTest::newRow("table gone") << "DROP TABLE Brukere";
    QTest::newRow("column gone") << "ALTER TABLE Brukere DROP COLUMN Rolle";
}

void TestUsers::damagedUsersTableRefusesSignIn() {
    QFETCH(QString, damage);
    TestDatabase t;
    addCrew(t.db());
    // The damage is applied with plain SQL, so it bypasses the user store's own rules.
    QVERIFY(sql::run(t.db(), damage).ok());
    Session session(t.data());
    const Result<bool> needed = session.signInNeeded();
    // A damaged table makes signInNeeded fail rather than answer true or false. QVERIFY2 prints
    // the actual message when the prefix does not match.
    QVERIFY(!needed.ok());
    QVERIFY2(needed.message().startsWith("The users table of this register is damaged"),
             qPrintable(needed.message()));
    const SignInAnswer answer = session.signIn("Kari", kChiefPassword);
    // Even the right password gets the damage message, and no user is signed in.
    QCOMPARE(answer.status.message(), needed.message());
    QVERIFY(!session.user());
}

void TestUsers::eventsAreJournaled() {
    TestDatabase t;
    const QSqlDatabase db = t.db();
    // The mark is taken before addCrew so that the two "user added" events are included.
    const qint64 start = lastSeq(db);
    addCrew(db);
    Session session(t.data());
    // This failure happens with nobody signed in, so its row has an empty user name.
    QVERIFY(!session.signIn("Kari", "not hers at all").status.ok());
    QVERIFY(session.signIn("Kari", kChiefPassword).status.ok());
    QVERIFY(changeRole(db, "Ola", Role::Viewer).ok());
    QVERIFY(session.changeOwnPassword(kChiefPassword, "Ny og lang").ok());
    QVERIFY(session.switchTo("Ola", kEngineerPassword).status.ok());
    QVERIFY(!session.switchTo("Kari", kChiefPassword).status.ok()); // changed above
    QVERIFY(session.switchTo("Kari", "Ny og lang").status.ok());
    QVERIFY(removeUser(db, "Ola").ok());
    QVERIFY(session.signOut().ok());
    // Each row carries the user signed in when the event happened and the user it concerns. The
    // failed switch is journaled under Ola, who stays signed in.
    QCOMPARE(eventsAfter(db, start), QStringList({
                                         ": user added Kari",
                                         ": user added Ola",
                                         ": failed sign-in Kari",
                                         "Kari: sign-in Kari",
                                         "Kari: role changed Ola",
                                         "Kari: password changed Kari",
                                         "Ola: switch user Ola",
                                         "Ola: failed sign-in Kari",
                                         "Kari: switch user Kari",
                                         "Kari: user removed Ola",
                                         "Kari: sign-out Kari",
                                     }));
    // The removed user's name stays in the journal's rows.
    QCOMPARE(countOf(db, "SELECT count(*) FROM Endringslogg WHERE UserName = 'Ola'"), 2);
    // Sign-out also clears the name held by the data object.
    QCOMPARE(t.data().userName(), QString());
}

void TestUsers::passwordResetNeedsAChiefEngineer() {
    TestDatabase t;
    addCrew(t.db());
    // Per, a viewer, is the user whose password gets reset.
    QVERIFY(addUser(t.db(), "Per", Role::Viewer, "Per sitt passord").ok());
    Session session(t.data());
    QVERIFY(session.signIn("Ola", kEngineerPassword).status.ok());
    // Ola is an engineer, so she may not reset another user's password.
    QCOMPARE(session.resetPassword("Per", "Nytt passord").message(),
             QString("Only a chief engineer may reset another user's password."));
    QVERIFY(session.switchTo("Kari", kChiefPassword).status.ok());
    // A chief engineer naming herself, in any case, is sent to changeOwnPassword instead.
    QCOMPARE(session.resetPassword("KARI", "Nytt passord").message(),
             QString("Change your own password with the present one."));
    // A reset also keeps the eight-character minimum.
    QCOMPARE(session.resetPassword("Per", "kort").message(),
             QString("A password has at least 8 characters."));
    QVERIFY(session.resetPassword("Per", "Nytt passord").ok());
    // After the reset, Per's old password no longer signs in and the new one does.
    QVERIFY(!session.switchTo("Per", "Per sitt passord").status.ok());
    QVERIFY(session.switchTo("Per", "Nytt passord").status.ok());
    // The session is now Per's, and changing his own password checks the present one first.
    QCOMPARE(session.changeOwnPassword("wrong one", "Enda et passord").message(),
             QString("The present password is wrong."));
}

void TestUsers::secretsAreKeptNowhereElse() {
    QStringList messages;
    // A lambda without captures converts to the QtMessageHandler function pointer but cannot
    // capture messages, so it reaches the local list through this static pointer. The previous
    // handler is put back once the sign-in steps are done.
    static QStringList* captured = nullptr;
    captured = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { *captured << text; });
    TestDatabase t;
    const QSqlDatabase db = t.db();
    addCrew(db);
    Session session(t.data());
    // A failed try with Ola's password puts that text through the sign-in path too, so the search
    // also covers what a refusal might log.
    QVERIFY(!session.signIn("Kari", kEngineerPassword).status.ok());
    QVERIFY(session.signIn("Kari", kChiefPassword).status.ok());
    QVERIFY(session.resetPassword("Ola", "Tredje passord").ok());
    QVERIFY(session.signOut().ok());
    qInstallMessageHandler(previous);

    // The stored hashes are read back and searched for as well; there are two, one each for Kari
    // and Ola.
    QStringList hashes;
    QSqlQuery query(db);
    QVERIFY(sql::exec(query, "SELECT PassordHash FROM Brukere").ok());
    while (query.next())
        hashes << query.value(0).toString();
    QCOMPARE(hashes.size(), 2);
    const QStringList passwords = {kChiefPassword, kEngineerPassword, "Tredje passord"};
    // Joins the text of every journal row. coalesce turns NULL Before and After into empty
    // strings, because in SQLite || with NULL yields NULL, which would drop that row from
    // group_concat.
    const QString journal =
        scalarOf(db, "SELECT group_concat(UserName || RowKey || coalesce(Before, '') ||"
                     " coalesce(After, '')) FROM Endringslogg")
            .toString();
    // Requiring a known event shows that the journal text is not empty, so the searches below
    // cannot pass on nothing.
    QVERIFY(journal.contains("password reset"));
    for (const QString& secret : passwords + hashes) {
        QVERIFY2(!journal.contains(secret), qPrintable(secret));
        QVERIFY(!messages.join('\n').contains(secret));
    }
    // Every file of the data folder (register, its write-ahead log, settings) lacks the
    // passwords, in the bytes of any text encoding the program writes.
    QVERIFY(sql::run(db, "PRAGMA wal_checkpoint(FULL)").ok());
    QDirIterator files(t.folder(), QDir::Files);
    int read = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ++read;
        for (const QString& secret : passwords) {
            QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(file.fileName()));
            // utf16() gives 16-bit units in the machine's byte order; size() × 2 bytes covers the
            // whole string in UTF-16.
            QVERIFY2(!bytes.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()),
                                                secret.size() * 2)),
                     qPrintable(file.fileName()));
        }
    }
    // At least one file must have been read, so an empty folder cannot pass.
    QVERIFY(read >= 1);
}

void TestUsers::signedInNameSurvivesReopening() {
    TestDatabase t;
    addCrew(t.db());
    Session session(t.data());
    QVERIFY(session.signIn("Ola", kEngineerPassword).status.ok());
    // A restore or a send-data run closes and opens the connection again.
    t.data().LukkDatabaser();
    QVERIFY(t.data().AapneDB().ok());
    // The test expects this insert to add a journal row. The newest row must still carry Ola's
    // name after LukkDatabaser and AapneDB.
    QVERIFY(sql::run(t.db(), "INSERT INTO HovedComp (CompNr, Navnet) VALUES (700, 'Boiler')").ok());
    QCOMPARE(
        scalarOf(t.db(), "SELECT UserName FROM Endringslogg ORDER BY Seq DESC LIMIT 1").toString(),
        QString("Ola"));
}

// QTEST_MAIN supplies main for the class. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestUsers)
#include "tst_users.moc"

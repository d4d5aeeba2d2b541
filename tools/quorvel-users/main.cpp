// quorvel-users reset [--data-dir DIR] NAME: sets a new password for a user (the chief
// engineer who lost theirs), read without echo from the terminal or as one line from standard
// input, never from the command line, and journals that it was reset.

#include "ToolCommandLine.h"
#include "data/DataFolder.h"
#include "data/RegisterOpen.h"
#include "data/TDataForm.h"
#include "users/Passwords.h"
#include "users/UserStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

using namespace toolcommon;

namespace {

// Resets one user's password in the database found from the command line. It parses the arguments,
// checks that the database file exists, reads the password (twice at a terminal), validates it,
// opens the register and calls users::setPassword with a fixed journal note. Each outcome leaves
// through one ExitCode value.
enum ExitCode { Done = 0, Failed = 1, Usage = 2, Missing = 3 };

const char* const kUsage =
    "Usage: quorvel-users reset [--data-dir DIR] NAME\n"
    "Sets a new password for the user NAME: typed twice at the terminal without echo, or read\n"
    "as one line from standard input. The change is written to the change journal.\n"
    "Exit codes: 0 done, 1 failed, 2 wrong usage, no such user or a password too short,\n"
    "3 no database.\n";

// One line of standard input, without its line end; with echo off at a terminal.
QString readSecretLine(QTextStream& err, const char* prompt) {
    const bool terminal = isatty(STDIN_FILENO);
    // The settings are filled by tcgetattr only at a terminal and restored only in that same case.
    termios saved{};
    if (terminal) {
        err << prompt;
        err.flush();
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH drops any input still unread before echo goes off, so typed-ahead characters
        // do not become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    QByteArray line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line.append(char(c));
    // A line ended as CR LF, for example from a file piped in, loses its CR here, so "abc\r\n"
    // gives "abc".
    if (line.endsWith('\r'))
        line.chop(1);
    if (terminal) {
        // Echo must come back before returning, or the terminal stays silent after the tool exits.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << "\n";
    }
    return QString::fromUtf8(line);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const CommandLine line = readCommandLine(app.arguments().mid(1));
    if (const std::optional<int> code = endsEarly(line, "quorvel-users", kUsage, Usage))
        return *code;
    QTextStream& out = toolcommon::out();
    QTextStream& err = toolcommon::err();
    // Exactly two positional words are accepted, "reset" then NAME; anything else prints the usage
    // text and exits with 2.
    if (line.rest.size() != 2 || line.rest.at(0) != QLatin1String("reset")) {
        err << kUsage;
        return Usage;
    }
    const QString name = line.rest.at(1);
    const QString database = databaseFile(dataFolder(line));
    if (!QFileInfo::exists(database)) {
        err << "quorvel-users: there is no database \"" << database << "\".\n";
        return Missing;
    }

    // The database check comes first, so a missing database gives exit 3 without any prompt.
    const QString password = readSecretLine(err, "New password: ");
    if (const std::optional<QString> problem = users::passwordProblem(password)) {
        err << "quorvel-users: " << *problem << "\n";
        return Usage;
    }
    // Only at a terminal is the password asked for twice; piped input supplies a single line.
    if (isatty(STDIN_FILENO) && readSecretLine(err, "The same again: ") != password) {
        err << "quorvel-users: the two passwords differ; nothing was changed.\n";
        return Usage;
    }

    TDataForm data;
    if (Status status = openRegister(data, database); !status) {
        err << "quorvel-users: " << status.message() << "\n";
        return Failed;
    }
    if (Status status = users::setPassword(data.db(), name, password,
                                           QStringLiteral("password reset with quorvel-users"));
        !status) {
        err << "quorvel-users: \"" << database << "\": " << status.message() << "\n";
        // A missing user is told apart by the message's opening words and exits with 2; any other
        // failure exits with 1.
        return status.message().startsWith(QLatin1String("There is no user")) ? Usage : Failed;
    }
    out << "The password of \"" << name << "\" was set; the change journal records it.\n";
    return Done;
}

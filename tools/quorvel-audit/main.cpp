// quorvel-audit verify [--data-dir DIR]: walks the change journal's chain of hashes and
// reports the first row that does not fit it.

#include "ToolCommandLine.h"
#include "data/DataFolder.h"
#include "data/JournalChain.h"
#include "data/RegisterOpen.h"
#include "data/TDataForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace toolcommon;

namespace {

// Exit codes: 1 covers both an unreadable journal and a broken chain; 3 means there is no database
// file.
enum ExitCode { Intact = 0, Broken = 1, Usage = 2, Missing = 3 };

const char* const kUsage =
    "Usage: quorvel-audit verify [--data-dir DIR]\n"
    "Checks that no row of the register's change journal was changed, removed or put in since\n"
    "it was written. Whoever holds the file can rebuild the whole chain; compare the head it\n"
    "prints with the one the office keeps.\n"
    "Exit codes: 0 intact, 1 broken or unreadable, 2 wrong usage, 3 no database.\n";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const CommandLine line = readCommandLine(app.arguments().mid(1));
    // When endsEarly answers a code, the tool exits with it before any file is looked at.
    if (const std::optional<int> code = endsEarly(line, "quorvel-audit", kUsage, Usage))
        return *code;
    QTextStream& out = toolcommon::out();
    QTextStream& err = toolcommon::err();
    // Exactly one word must remain after the shared options, and it must be "verify"; an extra
    // argument is a usage error.
    if (line.rest != QStringList{QStringLiteral("verify")}) {
        err << kUsage;
        return Usage;
    }
    const QString database = databaseFile(dataFolder(line));
    // Existence is checked before opening, so a missing file exits 3 and is kept apart from one
    // that cannot be opened (1).
    if (!QFileInfo::exists(database)) {
        err << "quorvel-audit: there is no database \"" << database << "\".\n";
        return Missing;
    }
    TDataForm data;
    if (Status status = openRegisterToRead(data, database); !status) {
        err << "quorvel-audit: " << status.message() << "\n";
        return Broken;
    }
    journal::ChainCheck check;
    // A failing status means the journal could not be read at all; a readable journal that does
    // not fit the chain is reported through check.intact instead.
    if (Status status = journal::verifyChain(data.db(), &check); !status) {
        err << "quorvel-audit: \"" << database
            << "\": the journal cannot be read: " << status.message() << "\n";
        return Broken;
    }
    if (!check.intact) {
        err << "quorvel-audit: \"" << database << "\": " << check.reason << "\n";
        return Broken;
    }
    // The head Seq and hash are printed so they can be compared with the copy kept elsewhere.
    out << "The change journal of \"" << database << "\" is intact: " << check.rows
        << " rows; head Seq " << check.lastSeq << ", hash " << check.lastHash << "\n";
    return Intact;
}

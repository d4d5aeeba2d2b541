// quorvel-sync: the office link by file, for ships without one.
//   quorvel-sync export [--data-dir D] DIR     the pending packages as files in DIR
//   quorvel-sync ack [--data-dir D] FILE       records the office's acknowledgement file
//   quorvel-sync token [--data-dir D]          stores the vessel token read from stdin
// Exit codes: 0 done (also --help), 1 failed, 2 usage or bad input, 3 nothing to do or a
// missing file.

#include "ToolCommandLine.h"
#include "data/DataFolder.h"
#include "data/Journal.h"
#include "data/RegisterOpen.h"
#include "data/TDataForm.h"
#include "sync/OfficeLink.h"
#include "sync/PendingPackages.h"
#include "sync/SyncState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

using namespace quorvel::sync;

using toolcommon::err;
using toolcommon::out;

namespace {

// The process exit codes, as kUsage lists them; the command functions return them and main passes
// them on.
enum ExitCode { Done = 0, Failed = 1, Usage = 2, NothingToDo = 3 };

const char* const kUsage =
    "Usage: quorvel-sync export [--data-dir D] DIR\n"
    "       quorvel-sync ack [--data-dir D] FILE\n"
    "       quorvel-sync token [--data-dir D]   (reads the vessel token from standard input)\n"
    "Exit codes: 0 done, 1 failed, 2 wrong usage or bad input, 3 nothing to do or a missing "
    "file.\n";

// command is export, ack or token; target is the folder for export, the file for ack, and stays
// empty for token.
struct Options {
    QString command;
    QString dataDir;
    QString target;
};

// Reads the data folder from line.dataDir and everything else from line.rest: the command word,
// then at most one argument that does not start with --. So "export a b" and "export --x a" are
// refused. token must have no target, export and ack must have one, and any other command word is
// refused.
bool parse(const toolcommon::CommandLine& line, Options* options) {
    const QStringList& args = line.rest;
    // line.folderMissing is also treated as wrong usage, so it ends with exit code 2 and the usage
    // text.
    if (args.isEmpty() || line.folderMissing)
        return false;
    options->command = args.first();
    options->dataDir = line.dataDir;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i].startsWith("--") || !options->target.isEmpty())
            return false;
        else
            options->target = args[i];
    }
    if (options->command == "token")
        return options->target.isEmpty();
    return (options->command == "export" || options->command == "ack") &&
           !options->target.isEmpty();
}

// Opens the register read-only. It returns 3 when the database file does not exist, 1 when opening
// fails, and otherwise 0 with data ready; callers return any code but 0 as their own.
int openToRead(const QString& folder, TDataForm& data) {
    const QString database = databaseFile(folder);
    if (!QFileInfo::exists(database)) {
        err() << "quorvel-sync: there is no database " << database << "\n";
        return NothingToDo;
    }
    if (Status status = openRegisterToRead(data, database); !status) {
        err() << "quorvel-sync: " << database << ": " << status.message() << "\n";
        return Failed;
    }
    return Done;
}

// Names that sort in the order the office applies them: changes by Seq, then a snapshot.
QString fileNameOf(const Manifest& m) {
    // For example, an identity beginning abcdef12 at generation 3 with changes 1 to 250 gives
    // quorvel-abcdef12-g3-0000000001-0000000250.qvp. Padding Seq to ten digits keeps name order
    // equal to number order, so 9 sorts before 10.
    const QString prefix =
        QStringLiteral("quorvel-%1-g%2-").arg(m.identity.left(8)).arg(m.generation);
    // A snapshot is named by its last Seq and its part out of the parts, for example
    // ...-g3-snapshot-0000000250-part1of3.qvp.
    if (m.kind == QLatin1String(kSnapshotKind))
        return prefix + QStringLiteral("snapshot-%1-part%2of%3.qvp")
                            .arg(m.lastSeq, 10, 10, QLatin1Char('0'))
                            .arg(m.part)
                            .arg(m.parts);
    return prefix + QStringLiteral("%1-%2.qvp")
                        .arg(m.firstSeq, 10, 10, QLatin1Char('0'))
                        .arg(m.lastSeq, 10, 10, QLatin1Char('0'));
}

int exportPackages(const Options& options) {
    // The target folder must already exist; it is not created.
    if (!QFileInfo(options.target).isDir()) {
        err() << "quorvel-sync: the folder " << options.target << " does not exist\n";
        return NothingToDo;
    }
    const QString folder = resolveDataFolder(options.dataDir).path;
    TDataForm data;
    if (int code = openToRead(folder, data); code != Done)
        return code;
    const journal::RegisterIdentity identity = journal::identityOf(data.db());
    // The Seq the office last acknowledged for this identity and generation, looked up in the data
    // folder. No value means nothing is acknowledged yet, and pendingPackages gets it as is.
    const Result<std::optional<qint64>> acknowledged =
        acknowledgedSeq(folder, identity.identity, identity.generation);
    if (!acknowledged) {
        err() << "quorvel-sync: " << acknowledged.message() << "\n";
        return Failed;
    }
    const Result<std::vector<OutgoingPackage>> packages = pendingPackages(data.db(), *acknowledged);
    if (!packages) {
        err() << "quorvel-sync: " << packages.message() << "\n";
        return Failed;
    }
    if (packages->empty()) {
        err() << "quorvel-sync: the office has acknowledged every change; nothing to export\n";
        return NothingToDo;
    }
    for (const OutgoingPackage& package : *packages) {
        // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
        // write leaves no partial package under the final name; an existing file of that name is
        // replaced.
        QSaveFile file(QDir(options.target).filePath(fileNameOf(package.manifest)));
        if (!file.open(QIODevice::WriteOnly) || file.write(package.bytes) != package.bytes.size() ||
            !file.commit()) {
            err() << "quorvel-sync: " << file.fileName() << ": " << file.errorString() << "\n";
            // Stops at the first failed file; files written before it stay in the folder.
            return Failed;
        }
        // Each written path goes to standard output, one per line, in the order pendingPackages
        // returns them.
        out() << file.fileName() << "\n";
    }
    return Done;
}

int recordAck(const Options& options) {
    QFile file(options.target);
    if (!file.exists()) {
        err() << "quorvel-sync: the acknowledgement " << options.target << " does not exist\n";
        return NothingToDo;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "quorvel-sync: " << options.target << ": " << file.errorString() << "\n";
        return Failed;
    }
    // Only the first 64 KiB of the file are handed to ackFromJson.
    const Result<Ack> ack = ackFromJson(file.read(64 * 1024));
    if (!ack) {
        err() << "quorvel-sync: " << options.target << ": " << ack.message() << "\n";
        // An acknowledgement that cannot be read is bad input, exit code 2.
        return Usage;
    }
    const QString folder = resolveDataFolder(options.dataDir).path;
    TDataForm data;
    // The acknowledgement is parsed before the register is opened, so a malformed file is reported
    // even when there is no database.
    if (int code = openToRead(folder, data); code != Done)
        return code;
    const journal::RegisterIdentity own = journal::identityOf(data.db());
    // Only the identity is compared; the generation the acknowledgement names is recorded as it
    // stands.
    if (ack->identity != own.identity) {
        err() << "quorvel-sync: " << options.target
              << ": the acknowledgement is for another register\n";
        return Usage;
    }
    // A refusal records nothing, so the acknowledged point stays where it was.
    if (ack->status == QLatin1String(kAckRefused)) {
        err() << "quorvel-sync: " << options.target
              << ": the office refused the package: " << ack->reason << "\n";
        return Failed;
    }
    // A gap moves what the office holds back to what it names, so the next export starts
    // there.
    const bool gap = ack->status == QLatin1String(kAckGap);
    // For example, needSeq 120 records 119 as held, so the next export starts at 120; needSeq 0 or
    // 1 records 0. Without a gap, lastSeq is recorded.
    const qint64 holds = gap ? std::max<qint64>(ack->needSeq - 1, 0) : ack->lastSeq;
    if (Status recorded = recordAcknowledged(folder, ack->identity, ack->generation, holds);
        !recorded) {
        err() << "quorvel-sync: " << recorded.message() << "\n";
        return Failed;
    }
    // The gap is recorded first, and this still ends with exit code 1 to tell the caller to export
    // again.
    if (gap) {
        err() << "quorvel-sync: " << options.target << ": the office needs the changes from "
              << ack->needSeq << " on; export them again\n";
        return Failed;
    }
    out() << "The office holds the changes up to " << holds << "\n";
    return Done;
}

int storeToken(const Options& options) {
    const QString folder = resolveDataFolder(options.dataDir).path;
    // Unlike export and ack, token does not open the register; only the data folder must exist.
    if (!QFileInfo(folder).isDir()) {
        err() << "quorvel-sync: the data folder " << folder << " does not exist\n";
        return NothingToDo;
    }
    QFile input;
    // Wraps the process's standard input in a QFile so it can be read with readLine.
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        err() << "quorvel-sync: standard input cannot be read\n";
        return Failed;
    }
    // Only the first line is read, bounded by 4096, and trimmed of its line end and surrounding
    // blanks; a token piped from echo or typed with a trailing space still passes isVesselToken.
    const QByteArray token = input.readLine(4096).trimmed();
    if (!isVesselToken(token)) {
        err() << "quorvel-sync: standard input holds no token (one line without blanks)\n";
        return Usage;
    }
    if (Status status = writeToken(folder, token); !status) {
        err() << "quorvel-sync: " << status.message() << "\n";
        return Failed;
    }
    out() << "The vessel token is stored in " << tokenFile(folder) << "\n";
    return Done;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // help and the data folder come from readCommandLine; parse checks the rest.
    const toolcommon::CommandLine line = toolcommon::readCommandLine(app.arguments().mid(1));
    if (line.help) {
        out() << kUsage;
        return Done;
    }
    Options options;
    if (!parse(line, &options)) {
        err() << kUsage;
        return Usage;
    }
    if (options.command == "export")
        return exportPackages(options);
    if (options.command == "ack")
        return recordAck(options);
    // parse accepts only export, ack and token, so any command reaching here is token.
    return storeToken(options);
}

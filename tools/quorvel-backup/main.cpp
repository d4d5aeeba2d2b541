// quorvel-backup: scheduled backups of the vessel's database and restores from the shell.
//   quorvel-backup create [--data-dir D] [--keep N] DIR
//   quorvel-backup restore [--data-dir D] ARCHIVE
//   quorvel-backup list ARCHIVE
//   quorvel-backup nightly [--data-dir D]   (folder and --keep from the settings)
// Exit codes: 0 done (also --help), 1 failed, 2 usage, 3 nothing to do or a missing file.

#include "ToolCommandLine.h"
#include "backup/ArchiveFiles.h"
#include "backup/BackupRetention.h"
#include "backup/CreateBackup.h"
#include "backup/DatabaseSwap.h"
#include "backup/NightlyBackup.h"
#include "backup/RestoreBackup.h"
#include "backup/TBackupFile.h"
#include "data/DataFolder.h"
#include "data/DataFolderLock.h"
#include "data/Dates.h"
#include "data/RegisterOpen.h"
#include "data/RunScratch.h"
#include "data/Settings.h"
#include "data/TDataForm.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using toolcommon::err;
using toolcommon::out;

namespace {

enum ExitCode { Done = 0, Failed = 1, Usage = 2, NothingToDo = 3 };

const char* const kUsage = "Usage: quorvel-backup create [--data-dir D] [--keep N] DIR\n"
                           "       quorvel-backup restore [--data-dir D] ARCHIVE\n"
                           "       quorvel-backup list ARCHIVE\n"
                           "       quorvel-backup nightly [--data-dir D]\n"
                           "nightly writes to the folder BackupFolder of Quorvel.ini in the "
                           "data folder,\nkeeping BackupKeep archives (all when unset), and "
                           "notes the run for the program.\n"
                           "Exit codes: 0 done, 1 failed, 2 wrong usage, 3 nothing to do or a "
                           "missing file.\n";

int usage() {
    err() << kUsage;
    return Usage;
}

// keep is -1 when --keep is not given. target is DIR for create and ARCHIVE for restore and list.
struct Options {
    QString command;
    QString dataDir;
    int keep = -1;
    QString target;
};

// The first word is taken as the command. At most one non-option argument is allowed, and --keep
// is only accepted for create and only when it is 1 or more. nightly takes neither a target nor
// --keep, and list refuses a data folder. Any other command word returns false, so main's final
// call to list is reached only for "list".
bool parse(const toolcommon::CommandLine& line, Options* options) {
    const QStringList& args = line.rest;
    if (args.isEmpty() || line.folderMissing)
        return false;
    options->command = args.first();
    options->dataDir = line.dataDir;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--keep" && i + 1 < args.size()) {
            bool number = false;
            options->keep = args[++i].toInt(&number);
            // "--keep 0", "--keep x" and a --keep after restore all end here as usage errors. A
            // --keep with no value falls to the "--" branch below.
            if (!number || options->keep < 1 || options->command != "create")
                return false;
        } else if (arg.startsWith("--") || !options->target.isEmpty()) {
            return false;
        } else {
            options->target = arg;
        }
    }
    if (options->command == "nightly")
        return options->target.isEmpty() && options->keep < 0;
    if (options->target.isEmpty())
        return false;
    return options->command == "create" || options->command == "restore" ||
           (options->command == "list" && options->dataDir.isEmpty());
}

// Says what went wrong and keeps it for the nightly stamp; answers `code`.
int fail(int code, const QString& problem, QString* kept) {
    err() << "quorvel-backup: " << problem << "\n";
    if (kept)
        *kept = problem;
    return code;
}

// Answers an exit code and fills folder, even on failure. A missing database answers 3, and a
// database that cannot be opened answers 1.
int openToRead(const Options& options, TDataForm& data, QString* folder, QString* problem) {
    *folder = resolveDataFolder(options.dataDir).path;
    const QString database = databaseFile(*folder);
    if (!QFileInfo::exists(database))
        return fail(NothingToDo, "there is no database " + database, problem);
    if (Status status = openRegisterToRead(data, database); !status)
        return fail(Failed, status.message(), problem);
    return Done;
}

// problem is null for a direct create; nightly passes a string so the failure text can be written
// into its run record.
int create(const Options& options, QString* problem = nullptr) {
    if (!QFileInfo(options.target).isDir())
        return fail(NothingToDo, "the folder " + options.target + " does not exist", problem);
    TDataForm data;
    QString folder;
    // A backup only reads: it works on a register the user may read but not write.
    if (int code = openToRead(options, data, &folder, problem); code != Done)
        return code;
    runscratch::removeLeftovers(folder);
    const QString vessel = Settings(folder).vesselName();
    BackupOutcome outcome;
    if (Status status = createBackup(data, options.target, vessel, dates::today(), {}, &outcome);
        !status)
        return fail(Failed, status.message(), problem);
    out() << "Wrote " << outcome.archivePath << "\n";
    // A keep below 1 (-1 when --keep is absent) leaves every older archive in place.
    if (options.keep < 1)
        return Done;
    const RetentionOutcome kept = removeOldArchives(options.target, vessel, options.keep,
                                                    QFileInfo(outcome.archivePath).fileName());
    for (const QString& removed : kept.removed)
        out() << "Removed " << removed << "\n";
    // Each archive that cannot be removed is printed and turns the result into Failed. Because
    // fail overwrites problem each time, only the last failure is kept for the nightly record.
    int code = Done;
    for (const QString& failure : kept.failed)
        code = fail(Failed, "an old archive cannot be removed: " + failure, problem);
    return code;
}

// The timer's run: what to do comes from the settings, and every run is noted where the
// program looks at start, so that a failure at night is seen in the morning.
int nightly(const Options& options) {
    const QString folder = resolveDataFolder(options.dataDir).path;
    const Settings settings(folder);
    Options run = options;
    // The folder and the count come from the settings; nightly's parse already made sure neither
    // was given on the command line.
    run.target = settings.backupFolder();
    run.keep = settings.backupKeep();
    QString problem;
    // An unset BackupFolder exits 2, yet it still goes through fail so the run record says why.
    const int code = run.target.isEmpty()
                         ? fail(Usage, "no BackupFolder is set in " + settings.iniPath(), &problem)
                         : create(run, &problem);
    // Only Done is recorded as success; every other code, 3 included, is recorded as a failure
    // carrying the problem text.
    const Status noted =
        recordNightlyRun(folder, QDateTime::currentDateTime(),
                         code == Done ? Status::success() : Status::failure(problem));
    // When the record cannot be written the run exits 1, even after a good backup.
    if (!noted)
        return fail(Failed, noted.message(), nullptr);
    return code;
}

// The steps run in this order: archive present, data folder present, lock taken, current register
// opened (if there is one), name for the kept copy chosen, backup restored.
int restore(const Options& options) {
    if (!QFileInfo(options.target).isFile()) {
        err() << "quorvel-backup: the archive " << options.target << " does not exist\n";
        return NothingToDo;
    }
    const QString folder = resolveDataFolder(options.dataDir).path;
    if (!QFileInfo(folder).isDir()) {
        err() << "quorvel-backup: the data folder " << folder << " does not exist\n";
        return NothingToDo;
    }
    // The database is replaced: never under a running program.
    DataFolderLock lock(folder);
    if (Status status = lock.acquire(); !status) {
        err() << "quorvel-backup: " << status.message() << "\n";
        return Failed;
    }
    runscratch::removeLeftovers(folder);
    // A missing or damaged register is what a restore is for: it takes its place, and a
    // damaged file is kept aside.
    const QString database = databaseFile(folder);
    TDataForm data;
    // The current register is set aside as "before-restore", or as "damaged" when it exists but
    // fails to open; the restore goes on in both cases.
    QString kept = QStringLiteral("before-restore");
    if (QFileInfo::exists(database)) {
        if (Status opened = data.open(database); !opened) {
            err() << "quorvel-backup: " << opened.message() << "\n";
            kept = QStringLiteral("damaged");
        }
    }
    // The name for the copy set aside is built from the database path, the tag and the current
    // time.
    const QString keptAs = keptRegisterFile(database, kept, QDateTime::currentDateTime());
    RestoreOutcome outcome;
    if (Status status = restoreBackup(data, database, options.target, keptAs, {}, &outcome);
        !status) {
        err() << "quorvel-backup: " << status.message() << "\n";
        // A missing volume exits 3, like a missing archive; any other restore failure exits 1.
        return outcome.failure == RestoreOutcome::Failure::MissingVolume ? NothingToDo : Failed;
    }
    out() << "Restored " << database << " from " << options.target << "\n";
    // This line is printed only when a file exists at keptAs after the restore.
    if (QFileInfo::exists(keptAs))
        out() << "The previous register is kept as " << keptAs << "\n";
    return Done;
}

// Reads the archive by testing it, so a damaged archive is reported instead of listed;
// volumesOnDisk is given missing, and a failed test with missing filled exits 3 instead of 1.
int list(const Options& options) {
    if (!QFileInfo(options.target).isFile()) {
        err() << "quorvel-backup: the archive " << options.target << " does not exist\n";
        return NothingToDo;
    }
    // encodeName gives the file system's byte form of the path for the std::string interface.
    const std::string path = QFile::encodeName(options.target).toStdString();
    quorvel::backup::TBackupFile archive;
    std::string missing;
    archive.OnNeedDisk = quorvel::backup::volumesOnDisk(path, &missing);
    std::vector<quorvel::backup::TArchiveEntryInfo> entries;
    try {
        if (!archive.Test(path, &entries)) {
            if (!missing.empty()) {
                err() << "quorvel-backup: " << options.target << ": "
                      << QFile::decodeName(QByteArray::fromStdString(missing)) << "\n";
                return NothingToDo;
            }
            err() << "quorvel-backup: the archive " << options.target << " is damaged\n";
            return Failed;
        }
    } catch (const quorvel::backup::EBackupError& error) {
        err() << "quorvel-backup: " << options.target << ": " << error.what() << "\n";
        return Failed;
    }
    // One tab-separated name and size per entry; the entry named "FILE:LIST" is left out.
    for (const auto& entry : entries)
        if (entry.storedName != "FILE:LIST")
            out() << QString::fromStdString(entry.storedName) << "\t" << entry.size << "\n";
    return Done;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const toolcommon::CommandLine line = toolcommon::readCommandLine(app.arguments().mid(1));
    // Help is answered before parsing, on stdout with exit 0; a parse failure prints usage on
    // stderr with exit 2.
    if (line.help) {
        out() << kUsage;
        return Done;
    }
    Options options;
    if (!parse(line, &options))
        return usage();
    if (options.command == "create")
        return create(options);
    if (options.command == "restore")
        return restore(options);
    if (options.command == "nightly")
        return nightly(options);
    return list(options);
}

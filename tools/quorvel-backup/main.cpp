// quorvel-backup: scheduled backups of the vessel's database and restores from the shell.
//   quorvel-backup create [--data-dir D] [--keep N] DIR
//   quorvel-backup restore [--data-dir D] ARCHIVE
//   quorvel-backup list ARCHIVE
// Exit codes: 0 done, 1 failed, 2 usage, 3 nothing to do or a missing file.

#include "backup/BackupRetention.h"
#include "backup/CreateBackup.h"
#include "backup/RestoreBackup.h"
#include "backup/TBackupFile.h"
#include "data/DataFolder.h"
#include "data/DataFolderLock.h"
#include "data/Dates.h"
#include "data/RegisterOpen.h"
#include "data/Settings.h"
#include "data/TDataForm.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

enum ExitCode { Done = 0, Failed = 1, Usage = 2, NothingToDo = 3 };

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

int usage() {
    err() << "Usage: quorvel-backup create [--data-dir D] [--keep N] DIR\n"
             "       quorvel-backup restore [--data-dir D] ARCHIVE\n"
             "       quorvel-backup list ARCHIVE\n";
    return Usage;
}

struct Options {
    QString command;
    QString dataDir;
    int keep = -1;
    QString target;
};

bool parse(const QStringList& args, Options* options) {
    if (args.isEmpty())
        return false;
    options->command = args.first();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if ((arg == "--data-dir" || arg == "--keep") && i + 1 < args.size()) {
            const QString value = args[++i];
            if (arg == "--data-dir") {
                options->dataDir = value;
            } else {
                bool number = false;
                options->keep = value.toInt(&number);
                if (!number || options->keep < 1 || options->command != "create")
                    return false;
            }
        } else if (arg.startsWith("--") || !options->target.isEmpty()) {
            return false;
        } else {
            options->target = arg;
        }
    }
    if (options->target.isEmpty())
        return false;
    return options->command == "create" || options->command == "restore" ||
           (options->command == "list" && options->dataDir.isEmpty());
}

int openDatabase(const Options& options, TDataForm& data, QString* folder) {
    *folder = resolveDataFolder(options.dataDir, QCoreApplication::applicationDirPath()).path;
    const QString database = databaseFile(*folder);
    if (!QFileInfo::exists(database)) {
        err() << "quorvel-backup: there is no database " << database << "\n";
        return NothingToDo;
    }
    if (Status status = openRegister(data, database); !status) {
        err() << "quorvel-backup: " << status.message() << "\n";
        return Failed;
    }
    return Done;
}

int create(const Options& options) {
    if (!QFileInfo(options.target).isDir()) {
        err() << "quorvel-backup: the folder " << options.target << " does not exist\n";
        return NothingToDo;
    }
    TDataForm data;
    QString folder;
    if (int code = openDatabase(options, data, &folder); code != Done)
        return code;
    const QString vessel = Settings(folder).vesselName();
    BackupOutcome outcome;
    if (Status status = createBackup(data, options.target, vessel, dates::today(), {}, &outcome);
        !status) {
        err() << "quorvel-backup: " << status.message() << "\n";
        return Failed;
    }
    out() << "Wrote " << outcome.archivePath << "\n";
    if (options.keep > 0)
        for (const QString& removed : removeOldArchives(options.target, vessel, options.keep))
            out() << "Removed " << removed << "\n";
    return Done;
}

int restore(const Options& options) {
    if (!QFileInfo(options.target).isFile()) {
        err() << "quorvel-backup: the archive " << options.target << " does not exist\n";
        return NothingToDo;
    }
    const QString folder =
        resolveDataFolder(options.dataDir, QCoreApplication::applicationDirPath()).path;
    // The database is replaced: never under a running program.
    DataFolderLock lock(folder);
    if (Status status = lock.acquire(); !status) {
        err() << "quorvel-backup: " << status.message() << "\n";
        return Failed;
    }
    TDataForm data;
    QString opened;
    if (int code = openDatabase(options, data, &opened); code != Done)
        return code;
    RestoreOutcome outcome;
    if (Status status = restoreBackup(data, options.target, {}, &outcome); !status) {
        err() << "quorvel-backup: " << status.message() << "\n";
        return Failed;
    }
    out() << "Restored " << data.path() << " from " << options.target << "\n";
    return Done;
}

int list(const Options& options) {
    if (!QFileInfo(options.target).isFile()) {
        err() << "quorvel-backup: the archive " << options.target << " does not exist\n";
        return NothingToDo;
    }
    quorvel::backup::TBackupFile archive;
    std::vector<quorvel::backup::TArchiveEntryInfo> entries;
    try {
        if (!archive.Test(QFile::encodeName(options.target).toStdString(), &entries)) {
            err() << "quorvel-backup: the archive " << options.target << " is damaged\n";
            return Failed;
        }
    } catch (const quorvel::backup::EBackupError& error) {
        err() << "quorvel-backup: " << options.target << ": " << error.what() << "\n";
        return Failed;
    }
    for (const auto& entry : entries)
        if (entry.storedName != "FILE:LIST")
            out() << QString::fromStdString(entry.storedName) << "\t" << entry.size << "\n";
    return Done;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments().mid(1), &options))
        return usage();
    if (options.command == "create")
        return create(options);
    if (options.command == "restore")
        return restore(options);
    return list(options);
}

#include "app/Startup.h"

#include "app/RegisterRescue.h"
#include "app/SharedFiles.h"
#include "app/TMainForm.h"
#include "app/TSplashForm.h"
#include "backup/NightlyBackup.h"
#include "data/DataFolder.h"
#include "data/DataFolderLock.h"
#include "data/Dates.h"
#include "data/RunScratch.h"
#include "data/Settings.h"
#include "data/StartupDatabase.h"
#include "data/TDataForm.h"
#include "ui/MessageBox.h"
#include "users/DemoUsers.h"
#include "users/Session.h"
#include "users/UserCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

int refuseStart(const StartupOptions& options, const QString& reason) {
    if (options.smokeTest)
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(reason));
    else
        ui::error(nullptr, reason);
    return 1;
}

// A newcomer's first start: no register anywhere yet, and the demo vessel came with the
// program. Asked only when no folder was named, since tests and portable use name theirs.
bool takesDemoInstead(const StartupOptions& options, const DataFolder& folder,
                      TSplashForm& splash) {
    if (options.demo || options.smokeTest || !options.dataDir.isEmpty() ||
        QFileInfo::exists(databaseFile(folder.path)) || QFileInfo::exists(folder.legacySource) ||
        !QFileInfo::exists(shared::file(shared::kDemoRegister)))
        return false;
    splash.hide();
    const bool demo = ui::question(
        nullptr, QStringLiteral("There is no register yet. Look around a demo vessel first?\n\n"
                                "No starts the vessel's own register, empty. The demo vessel "
                                "opens again with: quorvel --demo"));
    splash.show();
    return demo;
}

} // namespace

int runQuorvel(const StartupOptions& options) {
    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    splash->showProgress(QStringLiteral("Starting..."));

    DataFolder dataFolder = resolveDataFolder(options.dataDir);
    const bool demo = options.demo || takesDemoInstead(options, dataFolder, *splash);
    if (demo && options.dataDir.isEmpty())
        dataFolder = resolveDataFolder(shared::demoDataFolder());
    const QString folder = dataFolder.path;
    if (!QDir().mkpath(folder)) {
        splash.reset();
        return refuseStart(options,
                           QStringLiteral("The data folder %1 could not be created.").arg(folder));
    }
    // Taken before the database is looked at, so a second copy leaves it untouched.
    DataFolderLock lock(folder);
    if (const Status locked = lock.acquire(); !locked) {
        splash.reset();
        return refuseStart(options, locked.message());
    }
    if (demo) {
        if (const Status prepared =
                shared::prepareDemoFolder(shared::file(shared::kDemoRegister), folder);
            !prepared) {
            splash.reset();
            return refuseStart(options, prepared.message());
        }
    }
    // What runs killed earlier left in the folder; runs still going keep theirs.
    runscratch::removeLeftovers(folder);
    const Settings settings(folder);
    dates::setFormat(settings.dateFormat());

    splash->showProgress(QStringLiteral("Opening the database..."));
    TDataForm data;
    StartupOutcome outcome;
    const Status opened = openStartupDatabase(
        data, folder, &outcome,
        [&splash](qint64 done, qint64 total, const QString& what) {
            splash->showProgress(what, done, total);
            return true;
        },
        dataFolder.legacySource);
    if (!opened) {
        splash.reset();
        if (options.smokeTest)
            return refuseStart(options, QStringLiteral("The database %1 could not be opened.\n\n%2")
                                            .arg(QDir::toNativeSeparators(databaseFile(folder)),
                                                 opened.message()));
        // The register the crew needs a restore for: offered here, since without a
        // register the main window and its Restore never come up.
        if (!rescueRegister(data, databaseFile(folder), opened))
            return 1;
        splash = std::make_unique<TSplashForm>();
        splash->show();
    }

    // A register with users opens only to one of them; one whose users cannot be read
    // does not open at all.
    auto session = std::make_unique<users::Session>(data);
    const Result<bool> signInNeeded = session->signInNeeded();
    if (!signInNeeded.ok()) {
        splash.reset();
        return refuseStart(options, signInNeeded.message());
    }
    if (*signInNeeded) {
        splash.reset();
        if (options.smokeTest) {
            std::fprintf(stderr, "quorvel: started; this register asks for a sign-in\n");
            return 0;
        }
        // The demo's users are nobody's own: the newcomer is told how to get in.
        if (demo)
            ui::information(nullptr, QStringLiteral("The demo vessel has two users: %1 (chief "
                                                    "engineer) and %2 (engineer). Both sign in "
                                                    "with the password %3.")
                                         .arg(QLatin1String(users::demo::kChiefEngineer),
                                              QLatin1String(users::demo::kEngineer),
                                              QLatin1String(users::demo::kPassword)));
        if (!users::signInAtStart(*session))
            return 0;
        splash = std::make_unique<TSplashForm>();
        splash->show();
    }

    splash->showProgress(QStringLiteral("Reading the components..."));
    TMainForm mainForm(data, settings, std::move(session));
    mainForm.VesselName = settings.vesselName();
    if (!outcome.notice.isEmpty())
        mainForm.showNotice(outcome.notice);
    if (!outcome.upgrade) // each step is whole or absent: work goes on
        mainForm.showNotice(outcome.upgrade.message());
    if (nightlyTimerEnabled())
        mainForm.showNotice(
            nightlyBackupNote(readNightlyStamp(folder), QDateTime::currentDateTime()));
    splash.reset();

    // Without a window manager a maximise request goes unanswered; the geometry does it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mainForm.setGeometry(screen->availableGeometry());
    mainForm.showMaximized();
    if (options.smokeTest)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

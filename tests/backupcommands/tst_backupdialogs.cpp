/*
 * Drives the backup and restore dialogs and commands inside the test process. Message boxes are
 * recorded instead of shown, and each modal dialog is handed to a callback that is registered with
 * onNextModal before the call that opens it. The folder dialog and the restore dialog are first
 * checked on their own. The command tests then pair a dialog callback with expected box answers
 * and read the tree change and data flags that the commands return. Restore tests make an archive,
 * empty HovedComp, restore, and count rows to see whether the register was replaced.
 */
#include "../backup/ArchiveBytes.h"
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RestoreArchives.h"
#include "SqlChecks.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "backup/BackupCommands.h"
#include "backup/CreateBackup.h"
#include "backup/TBackupDirSelectFrm.h"
#include "backup/TRestoreBckFrm.h"
#include "data/Dates.h"
#include "data/Sql.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <optional>

namespace {

// Compared exactly against recorded box texts, so its wording must match the dialog's text
// character for character.
const QString kNotABackup = "The file that you have selected is not a valid bakup file, please "
                            "contact the author of this program and report the error.";

// Returns the item texts in row order, so a comparison also checks the order in which the dialog
// listed them.
QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Picks `file` in the restore dialog's folder `folder` and presses OK.
void pickArchive(QWidget* modal, const QString& folder, const QString& file) {
    // The cast gives null if the modal shown is not a restore dialog; QVERIFY then returns from
    // this helper only, with the failure recorded for the running test.
    auto* dialog = qobject_cast<TRestoreBckFrm*>(modal);
    QVERIFY(dialog);
    dialog->showFolder(folder);
    const QList<QListWidgetItem*> items = dialog->FileListBox1->findItems(file, Qt::MatchExactly);
    // Exactly one list item must carry the name, or the helper stops before pressing OK.
    QCOMPARE(items.size(), 1);
    dialog->FileListBox1->setCurrentItem(items.first());
    dialog->OKBtn->click();
}

} // namespace

class TestBackupDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test function.
    void initTestCase() { pinTestEnvironment(); }
    void folderDialogRefusesANodeWithoutFolder();
    void restoreDialogListsArchivesAndChecksTheName();
    void createBackupCommand();
    void restoreBackupCommand();
    void restoreFailuresSayWhy_data();
    void restoreFailuresSayWhy();
    void mainWindowRebuildsTheTreeAfterARestore();
};

void TestBackupDialogs::folderDialogRefusesANodeWithoutFolder() {
    MessageBoxRecorder boxes;
    TBackupDirSelectFrm dialog;
    QCOMPARE(dialog.windowTitle(), QString("Select backup directory"));
    dialog.show();
    // With no current node, the refusal quotes an empty path, one Information box is recorded, and
    // the dialog stays open.
    dialog.ShellTreeView1->setCurrentIndex({});
    dialog.OKBtn->click();
    QCOMPARE(boxes.single().text,
             QString("You have selected the invalid path \"\". Please select a different path."));
    QCOMPARE(boxes.single().caption, QString("Information"));
    QVERIFY(dialog.isVisible());

    // A real temporary folder is accepted, and folder() hands back the same path.
    QTemporaryDir folder;
    dialog.selectFolder(folder.path());
    dialog.OKBtn->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.folder(), folder.path());
}

void TestBackupDialogs::restoreDialogListsArchivesAndChecksTheName() {
    MessageBoxRecorder boxes;
    QTemporaryDir folder;
    // Of the three files, notes.txt is left out of the list; the expected list puts
    // OLD_QUORVEL.BAK in row 0, before the lower-case name.
    for (const char* name : {"Vessel_1-2-2024_Quorvel.bak", "OLD_QUORVEL.BAK", "notes.txt"})
        archive_test::writeFile(folder.filePath(name), "x");
    QStringList restored;
    // The restore callback records every path it is given and answers Failed, so the test sees
    // which picks reach it and that a failed restore ends the dialog as rejected.
    TRestoreBckFrm dialog([&](const QString& path) {
        restored << path;
        return TRestoreBckFrm::Answer::Failed;
    });
    QCOMPARE(dialog.windowTitle(), QString("Restore backup from file"));
    dialog.show();
    dialog.showFolder(folder.path());
    QCOMPARE(listed(dialog.FileListBox1),
             (QStringList{"OLD_QUORVEL.BAK", "Vessel_1-2-2024_Quorvel.bak"}));

    // Row -1 clears the current item; this press and the press on row 0 each add one kNotABackup
    // box, and neither reaches the callback.
    dialog.FileListBox1->setCurrentRow(-1);
    dialog.OKBtn->click(); // nothing selected
    dialog.FileListBox1->setCurrentRow(0);
    dialog.OKBtn->click(); // ".BAK" is not ".bak"
    QCOMPARE(boxes.texts(), (QStringList{kNotABackup, kNotABackup}));
    QVERIFY(restored.isEmpty());
    QVERIFY(dialog.isVisible());

    // Row 1 is the lower-case .bak name; it reaches the callback as its full path inside the
    // temporary folder.
    dialog.FileListBox1->setCurrentRow(1);
    dialog.OKBtn->click();
    QCOMPARE(restored, QStringList{folder.filePath("Vessel_1-2-2024_Quorvel.bak")});
    QCOMPARE(dialog.result(), int(QDialog::Rejected)); // the restore failed
}

void TestBackupDialogs::createBackupCommand() {
    MessageBoxRecorder boxes;
    TestDatabase t;
    QTemporaryDir destination;
    // Registered before createBackup opens the folder dialog modally; the callback picks the
    // temporary folder and accepts.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TBackupDirSelectFrm*>(modal);
        QVERIFY(dialog);
        dialog->selectFolder(destination.path());
        dialog->OKBtn->click();
    });
    // The date 2024-03-05 appears as 5-3-2024 in the archive name: day, then month, no leading
    // zeros.
    backupcommands::createBackup(nullptr, t.data(), "Northern Star", QDate(2024, 3, 5));
    QCOMPARE(boxes.single().text,
             QString("Backup done. No problems found. The file Northern Star_5-3-2024_Quorvel.bak "
                     "was placed under \"%1\".")
                 .arg(destination.path()));
    QCOMPARE(boxes.single().icon, QMessageBox::Information);
    QVERIFY(QFileInfo::exists(destination.filePath("Northern Star_5-3-2024_Quorvel.bak")));

    // A folder that goes away before the archive is written.
    boxes.clear();
    QTemporaryDir gone;
    const QString path = gone.path();
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TBackupDirSelectFrm*>(modal);
        QVERIFY(dialog);
        dialog->selectFolder(path);
        // The folder is removed after it is selected but before OK, so either the dialog refuses
        // it or writing fails; either way some box appears and none of them reports success.
        QVERIFY(gone.remove());
        dialog->OKBtn->click();
        if (dialog->isVisible()) // the tree noticed first: the folder is refused there
            dialog->CancelBtn->click();
    });
    backupcommands::createBackup(nullptr, t.data(), "Northern Star", QDate(2024, 3, 5));
    QVERIFY(!boxes.calls().isEmpty());
    QVERIFY(!boxes.texts().join("\n").contains("Backup done"));
}

void TestBackupDialogs::restoreBackupCommand() {
    MessageBoxRecorder boxes;
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    QTemporaryDir work;
    BackupOutcome made;
    // The backup holds one HovedComp row; the table is then emptied, so a count of 1 afterwards
    // shows that the restore happened.
    QVERIFY(createBackup(t.data(), work.path(), "Vessel", QDate(2024, 3, 5), {}, &made).ok());
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp").ok());

    // No: the register stays, and so does the dialog, for another choice.
    boxes.expectAnswer(QMessageBox::No);
    // With the question answered No, the callback still finds the dialog open and cancels it, and
    // the command reports Unchanged.
    onNextModal([&](QWidget* modal) {
        pickArchive(modal, work.path(), "Vessel_5-3-2024_Quorvel.bak");
        QVERIFY(modal->isVisible());
        qobject_cast<TRestoreBckFrm*>(modal)->CancelBtn->click();
    });
    QCOMPARE(backupcommands::restoreBackup(nullptr, t.data()).tree.kind,
             ui::TreeChange::Kind::Unchanged);
    QCOMPARE(boxes.single().caption, QString("Question"));
    // The whole question must match: the fixed text is escaped, and only the timestamp after
    // before-restore- is a pattern of four, two, two and six digits, followed by a full stop.
    const QRegularExpression question(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(
            QString("Replace the current register with the backup Vessel_5-3-2024_Quorvel.bak "
                    "of %1? The current register is kept as Quorvel.db.before-restore-")
                .arg(dates::toText(QDate(2024, 3, 5)))) +
        "\\d{4}-\\d\\d-\\d\\d-\\d{6}\\."));
    QVERIFY2(question.match(boxes.single().text).hasMatch(), qPrintable(boxes.single().text));
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 0);

    boxes.clear();
    boxes.expectAnswer(QMessageBox::Yes);
    onNextModal(
        [&](QWidget* modal) { pickArchive(modal, work.path(), "Vessel_5-3-2024_Quorvel.bak"); });
    const ui::CommandResult result = backupcommands::restoreBackup(nullptr, t.data());
    // Two boxes in all: the question answered Yes and the completion message.
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().last(), QString("Restore done."));
    QCOMPARE(result.tree.kind, ui::TreeChange::Kind::Rebuild);
    QCOMPARE(result.changed, ui::kAllData);
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 1);
    // What the question named is where the replaced register is.
    const QString kept = boxes.texts().first().section("kept as ", 1).chopped(1);
    // The replaced register opens and still has zero rows, the state it was in when the restore
    // replaced it.
    TDataForm replaced;
    QVERIFY(replaced.open(QDir(t.folder()).filePath(kept)).ok());
    QCOMPARE(scalarOf(replaced.db(), "SELECT count(*) FROM HovedComp").toInt(), 0);
}

void TestBackupDialogs::restoreFailuresSayWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption"); // empty: no box after the questions
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    const QString couldNot = "Could not restore backup. Make sure you only have one instance of "
                             "the program running at a time, and that the backup file is valid "
                             "Quorvel backup file.";
    const QString errorFound = "An error was found, contact the author of report the error!";
    // kind selects how the archive is built; reason is a fragment expected in the box text after
    // the message and a blank line.
    QTest::newRow("not an archive") << "garbage"
                                    << "Error" << couldNot << "cannot be read";
    QTest::newRow("two databases") << "two databases"
                                   << "Error" << couldNot << "holds 2 database files";
    QTest::newRow("damaged database") << "not a database"
                                      << "Error" << couldNot << "is not a Quorvel database";
    QTest::newRow("register in use") << "in use"
                                     << "Error" << couldNot << "still in use";
    QTest::newRow("damaged chunk") << "damaged"
                                   << "Information" << errorFound << "Compression error";
    // The missing-volume row leaves its expectations empty because its checks take a separate
    // branch.
    QTest::newRow("cancel at a missing volume") << "missing volume"
                                                << ""
                                                << ""
                                                << "";
}

void TestBackupDialogs::restoreFailuresSayWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    MessageBoxRecorder boxes;
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    QTemporaryDir work;
    QString archive = work.filePath("Case_1-2-2024_Quorvel.bak");
    // Another connection reads the register while the restore would replace it.
    std::optional<restore_test::OtherReader> other;
    // 4096 bytes of one character, which the restore cannot read as an archive.
    if (kind == "garbage") {
        archive_test::writeFile(archive, QByteArray(4096, 'x'));
    } else if (kind == "two databases" || kind == "not a database") {
        QStringList files;
        for (const char* folder : {"a", "b"}) {
            QVERIFY(QDir(work.path()).mkpath(folder));
            files << work.filePath(QString(folder) + "/Quorvel.db");
            if (kind == "not a database")
                archive_test::writeFile(files.last(), QByteArray(8192, 'q'));
            else
                QVERIFY(QFile::copy(t.data().path(), files.last()));
        }
        restore_test::packFiles(kind == "not a database" ? files.mid(0, 1) : files, archive);
    } else if (kind == "in use") {
        BackupOutcome made;
        QVERIFY(createBackup(t.data(), work.path(), "Case", QDate(2024, 2, 1), {}, &made).ok());
        // The created archive's path replaces the Case_1-2-2024 name set above.
        archive = made.archivePath;
        // A second connection holds the register open; reading() must confirm it before the
        // restore starts.
        other.emplace(t.data().path());
        QVERIFY(other->reading());
    } else if (kind == "damaged") {
        // A chunk of the right length that is no zlib stream.
        archive_test::ArchiveBytes()
            .header("", 100, 1)
            .entry("c:\\q\\quorvel.db", archive_test::dosDate(2024, 2, 1, 0, 0, 0))
            .marker()
            .int32(100)
            .raw(QByteArray(100, 'x'))
            .int32(0)
            .end()
            .save(archive);
    } else if (kind == "missing volume") {
        // The register is split into volumes and volume 2 is deleted, so the restore asks for it.
        archive = restore_test::splitArchive(t, work.path());
        QVERIFY(QFile::remove(restore_test::splitVolume(work.path(), 2)));
    }
    // HovedComp is emptied only after the archives are built, so a final count of zero proves that
    // nothing was restored.
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp").ok());

    boxes.expectAnswer(QMessageBox::Yes); // replace the register
    if (kind == "missing volume")
        boxes.expectAnswer(QMessageBox::Cancel); // "Insert disc #2"
    onNextModal(
        [&](QWidget* modal) { pickArchive(modal, work.path(), QFileInfo(archive).fileName()); });
    QCOMPARE(backupcommands::restoreBackup(nullptr, t.data()).tree.kind,
             ui::TreeChange::Kind::Unchanged);
    QStringList texts = boxes.texts();
    QVERIFY(texts.size() >= 1);
    // The first recorded text is the replace question; only what follows it is checked.
    texts.removeFirst(); // the question
    if (kind == "missing volume") {
        QCOMPARE(texts, QStringList{"Insert disc #2"});
        // The disc prompt is the second recorded call, and it offers Ok and Cancel.
        QCOMPARE(boxes.calls().at(1).buttons, QMessageBox::Ok | QMessageBox::Cancel);
    } else {
        QCOMPARE(texts.size(), 1);
        QCOMPARE(boxes.calls().last().caption, caption);
        // The failure text must start with the row's message plus a blank line and contain the
        // reason somewhere in it.
        QVERIFY2(texts.first().startsWith(message + "\n\n") && texts.first().contains(reason),
                 qPrintable(texts.first()));
    }
    // In every row the register is still open and still empty after the failure.
    QVERIFY(t.data().isOpen());
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 0);
}

void TestBackupDialogs::mainWindowRebuildsTheTreeAfterARestore() {
    MessageBoxRecorder boxes;
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {602, "Generator"});
    QTemporaryDir work;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), work.path(), "Vessel", QDate(2024, 3, 5), {}, &made).ok());
    // The backup holds rows 601 and 602. Deleting 602 before the form opens leaves one top-level
    // node, so two nodes afterwards show the tree was rebuilt from the restored data.
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp WHERE CompNr = 602").ok());
    TMainForm form(t.data(), Settings(t.folder()));
    QCOMPARE(treeOf(&form)->topLevelItemCount(), 1);

    // The top-level nodes in the order they appear.
    QStringList shown;
    // Records each top-level row's text as it is inserted; for rows under a valid parent, the loop
    // condition fails at once.
    connect(treeOf(&form)->model(), &QAbstractItemModel::rowsInserted, &form,
            [&](const QModelIndex& parent, int first, int last) {
                for (int row = first; !parent.isValid() && row <= last; ++row)
                    shown << treeOf(&form)->topLevelItem(row)->text(0);
            });
    boxes.expectAnswer(QMessageBox::Yes);
    onNextModal(
        [&](QWidget* modal) { pickArchive(modal, work.path(), "Vessel_5-3-2024_Quorvel.bak"); });
    // The restore runs through the form's action found by the name actRestoreBackup.
    action(&form, "actRestoreBackup")->trigger();

    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().last(), QString("Restore done."));
    // The first top-level row inserted during the rebuild must read "Building tree.."; value(0)
    // gives an empty string if nothing was inserted, so the compare fails instead of crashing.
    QCOMPARE(shown.value(0), QString("Building tree.."));
    QCOMPARE(treeOf(&form)->topLevelItemCount(), 2);
    // Row 1 must begin with 602, the row deleted before the restore.
    QVERIFY(treeOf(&form)->topLevelItem(1)->text(0).startsWith("602"));
}

// QTEST_MAIN provides the application object that the widgets and dialogs need.
QTEST_MAIN(TestBackupDialogs)
#include "tst_backupdialogs.moc"

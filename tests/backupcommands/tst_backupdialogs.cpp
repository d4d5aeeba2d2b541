#include "../backup/ArchiveBytes.h"
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "app/TMainForm.h"
#include "backup/BackupCommands.h"
#include "backup/CreateBackup.h"
#include "backup/TBackupDirSelectFrm.h"
#include "backup/TRestoreBckFrm.h"
#include "data/Sql.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

const QString kNotABackup = "The file that you have selected is not a valid bakup file, please "
                            "contact the author of this program and report the error.";

QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Picks `file` in the restore dialog's folder `folder` and presses OK.
void pickArchive(QWidget* modal, const QString& folder, const QString& file) {
    auto* dialog = qobject_cast<TRestoreBckFrm*>(modal);
    QVERIFY(dialog);
    dialog->showFolder(folder);
    const QList<QListWidgetItem*> items = dialog->FileListBox1->findItems(file, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    dialog->FileListBox1->setCurrentItem(items.first());
    dialog->OKBtn->click();
}

} // namespace

class TestBackupDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void folderDialogRefusesANodeWithoutFolder();
    void restoreDialogListsArchivesAndChecksTheName();
    void createBackupCommand();
    void restoreBackupCommand();
    void mainWindowRebuildsTheTreeAfterARestore();
};

void TestBackupDialogs::folderDialogRefusesANodeWithoutFolder() {
    MessageBoxRecorder boxes;
    TBackupDirSelectFrm dialog;
    QCOMPARE(dialog.windowTitle(), QString("Select backup directory"));
    dialog.show();
    dialog.ShellTreeView1->setCurrentIndex({});
    dialog.OKBtn->click();
    QCOMPARE(boxes.single().text,
             QString("You have selected the invalid path \"\". Please select a different path."));
    QCOMPARE(boxes.single().caption, QString("Information"));
    QVERIFY(dialog.isVisible());

    QTemporaryDir folder;
    dialog.selectFolder(folder.path());
    dialog.OKBtn->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.folder(), folder.path());
}

void TestBackupDialogs::restoreDialogListsArchivesAndChecksTheName() {
    MessageBoxRecorder boxes;
    QTemporaryDir folder;
    for (const char* name : {"Vessel_1-2-2024_Quorvel.bak", "OLD_QUORVEL.BAK", "notes.txt"})
        archive_test::writeFile(folder.filePath(name), "x");
    QStringList restored;
    TRestoreBckFrm dialog([&](const QString& path) {
        restored << path;
        return false;
    });
    QCOMPARE(dialog.windowTitle(), QString("Restore backup from file"));
    dialog.show();
    dialog.showFolder(folder.path());
    QCOMPARE(listed(dialog.FileListBox1),
             (QStringList{"OLD_QUORVEL.BAK", "Vessel_1-2-2024_Quorvel.bak"}));

    dialog.FileListBox1->setCurrentRow(-1);
    dialog.OKBtn->click(); // nothing selected
    dialog.FileListBox1->setCurrentRow(0);
    dialog.OKBtn->click(); // ".BAK" is not ".bak"
    QCOMPARE(boxes.texts(), (QStringList{kNotABackup, kNotABackup}));
    QVERIFY(restored.isEmpty());
    QVERIFY(dialog.isVisible());

    dialog.FileListBox1->setCurrentRow(1);
    dialog.OKBtn->click();
    QCOMPARE(restored, QStringList{folder.filePath("Vessel_1-2-2024_Quorvel.bak")});
    QCOMPARE(dialog.result(), int(QDialog::Rejected)); // the restore failed
}

void TestBackupDialogs::createBackupCommand() {
    MessageBoxRecorder boxes;
    TestDatabase t;
    QTemporaryDir destination;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TBackupDirSelectFrm*>(modal);
        QVERIFY(dialog);
        dialog->selectFolder(destination.path());
        dialog->OKBtn->click();
    });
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
    QVERIFY(createBackup(t.data(), work.path(), "Vessel", QDate(2024, 3, 5), {}, &made).ok());
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp").ok());

    onNextModal(
        [&](QWidget* modal) { pickArchive(modal, work.path(), "Vessel_5-3-2024_Quorvel.bak"); });
    const std::optional<ui::CommandResult> result =
        backupcommands::restoreBackup(nullptr, t.data());
    QCOMPARE(boxes.texts(), QStringList{"Restore done."});
    QVERIFY(result);
    QCOMPARE(result->tree.kind, ui::TreeChange::Kind::Rebuild);
    QCOMPARE(result->refill, (QList<ui::Tab>{ui::Tab::Specification, ui::Tab::Jobs,
                                             ui::Tab::History, ui::Tab::SpareParts}));
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 1);

    boxes.clear();
    archive_test::writeFile(work.filePath("Foreign_Quorvel.bak"), QByteArray(4096, 'x'));
    onNextModal([&](QWidget* modal) { pickArchive(modal, work.path(), "Foreign_Quorvel.bak"); });
    QVERIFY(!backupcommands::restoreBackup(nullptr, t.data()));
    QCOMPARE(boxes.single().caption, QString("Error"));
    QCOMPARE(boxes.single().icon, QMessageBox::Critical);
    QCOMPARE(boxes.single().text,
             QString("Could not restore backup. Make sure you only have one instance of the "
                     "program running at a time, and that the backup file is valid Quorvel "
                     "backup file."));
    QVERIFY(t.data().isOpen());

    boxes.clear();
    QByteArray damaged = archive_test::readFile(made.archivePath);
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i)
        damaged[i] = char(damaged[i] ^ 0x5a);
    archive_test::writeFile(work.filePath("Damaged_Quorvel.bak"), damaged);
    onNextModal([&](QWidget* modal) { pickArchive(modal, work.path(), "Damaged_Quorvel.bak"); });
    QVERIFY(!backupcommands::restoreBackup(nullptr, t.data()));
    QVERIFY(!boxes.calls().isEmpty());
    QCOMPARE(boxes.calls().last().caption,
             QString(boxes.calls().last().icon == QMessageBox::Warning ? "Information" : "Error"));
    QCOMPARE(t.value("SELECT count(*) FROM HovedComp").toInt(), 1);
}

void TestBackupDialogs::mainWindowRebuildsTheTreeAfterARestore() {
    MessageBoxRecorder boxes;
    TestDatabase t;
    t.insert("HovedComp", {"CompNr", "Navnet"}, {601, "Main engine"});
    t.insert("HovedComp", {"CompNr", "Navnet"}, {602, "Generator"});
    QTemporaryDir work;
    BackupOutcome made;
    QVERIFY(createBackup(t.data(), work.path(), "Vessel", QDate(2024, 3, 5), {}, &made).ok());
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp WHERE CompNr = 602").ok());
    TMainForm form(t.data(), Settings(t.folder()));
    QCOMPARE(form.TreeView1->topLevelItemCount(), 1);

    // The top-level nodes in the order they appear.
    QStringList shown;
    connect(form.TreeView1->model(), &QAbstractItemModel::rowsInserted, &form,
            [&](const QModelIndex& parent, int first, int last) {
                for (int row = first; !parent.isValid() && row <= last; ++row)
                    shown << form.TreeView1->topLevelItem(row)->text(0);
            });
    onNextModal(
        [&](QWidget* modal) { pickArchive(modal, work.path(), "Vessel_5-3-2024_Quorvel.bak"); });
    form.actRestoreBackup->trigger();

    QCOMPARE(boxes.texts(), QStringList{"Restore done."});
    QCOMPARE(shown.value(0), QString("Building tree.."));
    QCOMPARE(form.TreeView1->topLevelItemCount(), 2);
    QVERIFY(form.TreeView1->topLevelItem(1)->text(0).startsWith("602"));
}

QTEST_MAIN(TestBackupDialogs)
#include "tst_backupdialogs.moc"

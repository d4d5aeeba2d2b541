/*
 * Builds the dialog where the user picks a backup archive. It shows a folder tree over a file
 * system model, the archive files found in the current folder, and a list of ready drives.
 * Choosing a drive calls showFolder, which moves the tree's current folder; any change of current
 * folder refills the file list through fillFiles. OK checks the chosen path and passes it to the
 * restore callback, whose answer decides whether the dialog accepts, rejects or stays open.
 */
#include "backup/TRestoreBckFrm.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

TRestoreBckFrm::TRestoreBckFrm(Restore restore, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_restore(std::move(restore)),
      m_folders(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("TRestoreBckFrm"));
    setWindowTitle(QStringLiteral("Restore backup from file"));
    // The tree lists folders only, without "." and "..", because files appear in the separate
    // list.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root path lets the model reach folders on every drive rather than only below one
    // folder.
    m_folders->setRootPath(QString());

    DriveComboBox1 = named(new QComboBox(this), "DriveComboBox1");
    // Volumes that are not valid or not ready, such as an empty disc drive, are left out.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            DriveComboBox1->addItem(volume.rootPath());
    DirectoryListBox1 = named(new QTreeView(this), "DirectoryListBox1");
    DirectoryListBox1->setModel(m_folders);
    DirectoryListBox1->setHeaderHidden(true);
    // Column 0 holds the name; the other model columns are hidden so the tree shows names only.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    FileListBox1 = named(new QListWidget(this), "FileListBox1");

    auto* options = new QGroupBox(QStringLiteral("Options:"), this);
    auto* form = new QVBoxLayout(options);
    form->addWidget(new QLabel(QStringLiteral("Select directory:"), options));
    form->addWidget(DirectoryListBox1, 2);
    form->addWidget(new QLabel(QStringLiteral("Select file:"), options));
    form->addWidget(FileListBox1, 1);
    form->addWidget(new QLabel(QStringLiteral("Select disc drive:"), options));
    form->addWidget(DriveComboBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));

    // The combo box text is a volume's root path, so choosing a drive moves the tree to that
    // drive's top.
    connect(DriveComboBox1, &QComboBox::currentTextChanged, this, &TRestoreBckFrm::showFolder);
    // This must follow setModel, because the view gets a new selection model when a model is set.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TRestoreBckFrm::fillFiles);
    connect(OKBtn, &QPushButton::clicked, this, &TRestoreBckFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
    resize(472, 442);
    // Runs after the connections are made so the file list is filled for the home folder.
    showFolder(QDir::homePath());
}

void TRestoreBckFrm::showFolder(const QString& path) {
    // A path the model does not know gives an invalid index, which leaves the file list empty.
    // fillFiles is called here directly because currentChanged fires only when the current folder
    // actually changes.
    const QModelIndex index = m_folders->index(path);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
    fillFiles();
}

QString TRestoreBckFrm::folder() const {
    const QModelIndex current = DirectoryListBox1->currentIndex();
    // An empty result means no folder is current, and callers treat that as nothing to list.
    return current.isValid() ? m_folders->filePath(current) : QString();
}

void TRestoreBckFrm::fillFiles() {
    FileListBox1->clear();
    const QString path = folder();
    if (path.isEmpty())
        return;
    // The pattern matches without regard to case, as the file list always did.
    FileListBox1->addItems(QDir(path).entryList({QStringLiteral("*Quorvel.bak")}, QDir::Files,
                                                QDir::Name | QDir::IgnoreCase));
}

void TRestoreBckFrm::OKBtnClick() {
    const QListWidgetItem* item = FileListBox1->currentItem();
    // With no file selected the path is empty, so it fails the check below and the message is
    // shown.
    const QString path = item ? QDir(folder()).filePath(item->text()) : QString();
    if (!path.contains(QLatin1String(".bak"), Qt::CaseSensitive)) {
        ui::information(this, QStringLiteral("The file that you have selected is not a valid bakup "
                                             "file, please contact the author of this program and "
                                             "report the error."));
        return;
    }
    // Declined leaves the dialog open so the user can pick another file or cancel.
    switch (m_restore(path)) {
    case Answer::Restored:
        accept();
        break;
    case Answer::Failed:
        reject();
        break;
    case Answer::Declined:
        break;
    }
}

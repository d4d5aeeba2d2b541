/*
 * A dialog showing only the file system's folders and drives in a one-column tree. The caller may
 * preselect a folder. OK accepts the current entry only when it is an absolute, existing folder,
 * and keeps it for folder().
 */
#include "backup/TBackupDirSelectFrm.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

TBackupDirSelectFrm::TBackupDirSelectFrm(QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_model(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("TBackupDirSelectFrm"));
    setWindowTitle(QStringLiteral("Select backup directory"));
    // Files are left out. Drives adds the roots, and NoDotAndDotDot keeps "." and ".." out of
    // every folder.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path starts the tree at the top of the file system.
    m_model->setRootPath(QString());
    ShellTreeView1 = named(new QTreeView(this), "ShellTreeView1");
    ShellTreeView1->setModel(m_model);
    ShellTreeView1->setHeaderHidden(true);
    // Only column 0, the name, stays; the size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        ShellTreeView1->hideColumn(column);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ShellTreeView1);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &TBackupDirSelectFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(471, 336);
    ui::applyDialogRules(this, OKBtn);
}

void TBackupDirSelectFrm::selectFolder(const QString& path) {
    // For a path the model does not know, index is invalid and the tree is left with no current
    // folder.
    const QModelIndex index = m_model->index(path);
    ShellTreeView1->setCurrentIndex(index);
    ShellTreeView1->scrollTo(index);
}

void TBackupDirSelectFrm::OKBtnClick() {
    const QModelIndex current = ShellTreeView1->currentIndex();
    const QString path = current.isValid() ? m_model->filePath(current).trimmed() : QString();
    // A node without a folder of the file system (the computer itself) cannot take a file.
    if (path.isEmpty() || !QFileInfo(path).isAbsolute() || !QFileInfo(path).isDir()) {
        ui::information(this, QStringLiteral("You have selected the invalid path \"%1\". Please "
                                             "select a different path.")
                                  .arg(path));
        return;
    }
    // Stored before accept, so folder() already holds the path when the dialog's exec returns.
    m_folder = path;
    accept();
}

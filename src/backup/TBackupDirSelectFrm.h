#pragma once

#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTreeView;

// The folder a backup is written to: a tree of the file system's folders.
class TBackupDirSelectFrm : public QDialog {
    Q_OBJECT
public:
    explicit TBackupDirSelectFrm(QWidget* parent = nullptr);

    // The chosen folder once the dialog closed with OK.
    QString folder() const { return m_folder; }
    void selectFolder(const QString& path);

    QTreeView* ShellTreeView1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();

    QFileSystemModel* m_model;
    QString m_folder;
};

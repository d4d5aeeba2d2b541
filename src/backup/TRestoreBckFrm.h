#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;

// The archive a restore takes: a drive, a folder on it and a file "*Quorvel.bak" there.
// OK hands the file to `restore`, which answers how it went: the dialog then closes with
// OK on success and Cancel on failure, and stays open when the user declined to go on.
class TRestoreBckFrm : public QDialog {
    Q_OBJECT
public:
    enum class Answer { Restored, Failed, Declined };
    using Restore = std::function<Answer(const QString& archive)>;
    TRestoreBckFrm(Restore restore, QWidget* parent = nullptr);

    void showFolder(const QString& path);

    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QListWidget* FileListBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void fillFiles();
    QString folder() const;
    void OKBtnClick();

    Restore m_restore;
    QFileSystemModel* m_folders;
};

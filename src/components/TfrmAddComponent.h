#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Collects a component number and name for the main window's add and edit commands.
// The caller sets the caption (which selects the mode), reads the two fields on OK and
// does the rest: duplicates, the database row and the tree.
class TfrmAddComponent : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAddComponent(QWidget* owner);

    // Locks the number: only the name of an existing component can change.
    void SetEditMode();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* edtCompNr;
    QLabel* Label2;
    QLineEdit* edtCompName;
    QPushButton* btnAdd;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void btnAddClick();
};

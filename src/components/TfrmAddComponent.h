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

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void btnAddClick();

private:
    // In add-sub mode the user goes on typing after the parent's number and full stop.
    void placeCaretAfterNumber();
    bool m_caretPending = false; // until the window is first activated
};

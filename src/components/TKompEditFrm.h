#pragma once

#include "ui/CommandResult.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDataForm;

// "Add components": pick a main component and add sub components under it; create and
// delete main components. Modal; the caller refreshes whatever it shows of the components
// when changed() says the window wrote something.
class TKompEditFrm : public QDialog {
    Q_OBJECT

public:
    TKompEditFrm(TDataForm& data, QWidget* owner);

    static inline const QString kSpecifyBoth =
        QStringLiteral("Please specify both sub component number and name before pressing the "
                       "add button.");
    static inline const QString kAlreadyExists =
        QStringLiteral("This subcomponent already exists. The existing subcomponent will now be "
                       "selected in the list.");

    // Refills the main-component box with nothing chosen.
    void OppdaterCompo();
    // The number edit, the name edit and "Add.." together.
    void OppdaterEnableStatus(bool enabled);
    // The chosen main component's number: its entry up to the first blank; empty when
    // nothing is chosen.
    QString ReturnerKompNr() const;

    // Whether a main or sub component was added or deleted while the window was open.
    bool changed() const { return m_changed; }

    QComboBox* ComboBox1;
    QPushButton* Button1; // New..
    QPushButton* Button8; // Delete..
    QPushButton* Button9; // Running hour list..
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button2; // Add..
    QTableWidget* DBGrid1;
    QPushButton* Button3; // Close window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ComboBox1Click();
    void Button1Click();
    void Button8Click();
    void Button9Click();
    void Button2Click();

private:
    // Back to the state before a main component is chosen.
    void forgetChoice();
    void fillGrid();
    // Chooses the entry of main number `mainNr`; false when the box has none.
    bool chooseMain(const QString& mainNr);
    void selectSubComponent(const QString& number);

    TDataForm& m_data;
    bool m_changed = false;
};

// The main window's "More information on subcomponent" and the component list's "Edit
// components..": runs the editor modally and answers what the main window must read again.
ui::CommandResult EditComponents(QWidget* owner, TDataForm& data);

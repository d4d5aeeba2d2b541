#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class TDataForm;

// "View jobs": the jobs of one sub component, read-only. Modeless: it shows itself when
// created and frees itself when closed.
class TViewJobsFrm : public QDialog {
    Q_OBJECT

public:
    TViewJobsFrm(TDataForm& data, const QString& number, const QString& name,
                 QWidget* parent = nullptr);

    QLabel* CompNr;
    QLabel* CompName;
    QTreeWidget* JobsList;
    QPushButton* CloseBtn;
};

#pragma once

#include "spares/SparePartStore.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TDataForm;

// The spare parts of one component, read-only. Modeless: it shows itself when created
// and frees itself when closed.
class TViewSparePartFrm : public QDialog {
    Q_OBJECT

public:
    TViewSparePartFrm(TDataForm& data, const QString& number, QWidget* parent = nullptr);

    QLabel* CompNr;
    QLabel* CompName;
    QTableWidget* PartsGrid;
    QPushButton* MoreInfoBtn;
    QPushButton* CloseBtn;

private slots:
    void MoreInfoBtnClick();

private:
    TDataForm& m_data;
    QList<SparePart> m_parts;
};

#pragma once

#include "spares/SupplierStore.h"

#include <QDialog>

class QPushButton;
class SupplierFields;
class TDataForm;

// Edits one supplier; nothing is written before "Edit..". Closes with Accepted once saved.
// The name is not checked: a supplier may be saved without one.
class TLeverandEditFrm : public QDialog {
    Q_OBJECT

public:
    TLeverandEditFrm(TDataForm& data, const Supplier& supplier, QWidget* parent = nullptr);

    SupplierFields* Fields;
    QPushButton* EditBtn;
    QPushButton* CancelBtn;

private slots:
    void EditBtnClick();

private:
    TDataForm& m_data;
    qint64 m_id;
};

/*
 * The read-only supplier view, whose widgets are public and filled once by the constructor from
 * the given Supplier.
 */
#pragma once

#include "spares/SupplierStore.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Shows one supplier, read-only.
class TLeverandoerFrm : public QDialog {
    Q_OBJECT

public:
    TLeverandoerFrm(const Supplier& supplier, QWidget* parent = nullptr);

    QLabel* SupplierName;
    QPlainTextEdit* Address;
    QLabel* Telephone;
    QLabel* Fax;
    QLabel* Email;
    QPlainTextEdit* OtherInfo;
    QPushButton* OKBtn;
};

#pragma once

#include "spares/SpareChecks.h"
#include "spares/SparePartStore.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StoragePlacesBox;
class TDataForm;

// The fields of one spare part, in the order both spare-part dialogs show them.
class SparePartFields : public QWidget {
    Q_OBJECT

public:
    SparePartFields(TDataForm& data, sparechecks::PlaceDialog dialog, bool supplierEditable,
                    QWidget* parent = nullptr);

    // Refills the supplier box from the address list. The supplier already chosen or typed
    // stays; with none, none is chosen.
    void OppdaterCompoBox();

    SparePartEntry entry() const;
    void setEntry(const SparePartEntry& entry);

    QLineEdit* PartName;
    QLineEdit* PartType;
    QLineEdit* Make;
    QComboBox* SupplierBox;
    QPushButton* NewSupplierBtn;
    QLineEdit* SerieNr;
    QPlainTextEdit* MiscInfo;
    StoragePlacesBox* Places;
    QCheckBox* Critical;

private slots:
    void NewSupplierBtnClick();

private:
    TDataForm& m_data;
};

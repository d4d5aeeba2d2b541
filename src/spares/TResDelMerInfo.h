#pragma once

#include "spares/SparePartStore.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TDataForm;

// Everything about one spare part, read-only: its fields, its supplier and where it is
// stored on board.
class TResDelMerInfo : public QDialog {
    Q_OBJECT

public:
    TResDelMerInfo(TDataForm& data, const SparePart& part, QWidget* parent = nullptr);

    QLabel* PartName;
    QLabel* SerialNr;
    QLabel* PartType;
    QLabel* Make;
    QPlainTextEdit* MiscInfo;
    QLabel* Critical;
    QLabel* SupplierName;
    QPushButton* SupplierInfoBtn;
    QTableWidget* PlacesGrid;
    QPushButton* OKBtn;

protected:
    bool event(QEvent* event) override;

private slots:
    void SupplierInfoBtnClick();

private:
    void readPlaces();

    TDataForm& m_data;
    SparePart m_part;
};

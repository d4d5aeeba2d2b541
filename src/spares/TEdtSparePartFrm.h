#pragma once

#include "spares/SparePartStore.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class SparePartFields;
class TDataForm;

// Edits one spare part. The part's fields are written by "Edit.."; storage places are
// written the moment they are added or deleted, whatever the dialog's result.
class TEdtSparePartFrm : public QDialog {
    Q_OBJECT

public:
    TEdtSparePartFrm(TDataForm& data, const SparePart& part, QWidget* parent = nullptr);

    QString PartId;
    // The LagerPlasser ID of each row of the storage list.
    QStringList PlaceIds;

    SparePartFields* Fields;
    QPushButton* EditBtn;
    QPushButton* CancelBtn;

private slots:
    void EditBtnClick();

private:
    void loadPlaces();
    bool addPlace(const QString& place);
    bool removePlace(int row);

    TDataForm& m_data;
    SparePart m_part;
};

#pragma once

#include "spares/SpareChecks.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QPushButton;
class QTreeWidget;

// "Already registered storage places:" with its "Delete" and "New.." buttons, as both
// spare-part dialogs show it. The dialog decides when a place is written through the
// two hooks; a hook that answers false leaves the list as it was.
class StoragePlacesBox : public QWidget {
    Q_OBJECT

public:
    StoragePlacesBox(sparechecks::PlaceDialog dialog, QWidget* parent = nullptr);

    std::function<bool(const QString& place)> onAdd;
    std::function<bool(int row)> onRemove;

    void addRow(const QString& place);
    QStringList places() const;
    void applyWidthRule();

    QTreeWidget* PlacesList;
    QPushButton* DeletePlaceBtn;
    QPushButton* NewPlaceBtn;

private slots:
    void NewPlaceBtnClick();
    void DeletePlaceBtnClick();

private:
    sparechecks::PlaceDialog m_dialog;
};

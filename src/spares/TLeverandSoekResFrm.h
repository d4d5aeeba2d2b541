/*
 * Result window for one supplier search: keeps the hits in a SupplierRows over ResultGrid and the
 * callback that moves the supplier list to a hit whose details are opened.
 */
#pragma once

#include "spares/SupplierRows.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTreeWidget;
class TDataForm;

// The hits of one supplier search.
class TLeverandSoekResFrm : public QDialog {
    Q_OBJECT

public:
    TLeverandSoekResFrm(TDataForm& data, const QList<Supplier>& hits,
                        std::function<void(qint64)> positionSupplier, QWidget* parent = nullptr);

    QTreeWidget* ResultGrid;
    QPushButton* MoreInfoBtn;
    QPushButton* CloseBtn;

private slots:
    void MoreInfoBtnClick();

private:
    TDataForm& m_data;
    std::function<void(qint64)> m_positionSupplier;
    SupplierRows m_rows;
};

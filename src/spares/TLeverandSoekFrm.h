#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDataForm;

// Searches the supplier list by one column for a piece of text; stays open across
// searches and shows each search's hits in TLeverandSoekResFrm.
class TLeverandSoekFrm : public QDialog {
    Q_OBJECT

public:
    // `positionSupplier` makes a supplier the list's current row when the user opens its
    // details from the hits.
    TLeverandSoekFrm(TDataForm& data, std::function<void(qint64)> positionSupplier,
                     QWidget* parent = nullptr);

    QComboBox* ColumnBox;
    QLineEdit* SearchText;
    QPushButton* SearchBtn;
    QPushButton* CloseBtn;

private slots:
    void SearchBtnClick();

private:
    TDataForm& m_data;
    std::function<void(qint64)> m_positionSupplier;
};

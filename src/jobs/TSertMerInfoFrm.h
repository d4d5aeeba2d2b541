#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "More info for sertificate": issued date and authority. The caller fills both fields
// with what it holds and reads them back when the dialog closes with OK.
class TSertMerInfoFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSertMerInfoFrm(QWidget* parent = nullptr);

    QLineEdit* IssuedDate;
    QLineEdit* Authority;
    QPushButton* PickDateBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OKBtnClick();
};

#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDataForm;

// A read-only view of one component's specification. Modeless: it shows itself when
// created and frees itself when closed.
class TSpesifikasjonFrm : public QDialog {
    Q_OBJECT

public:
    TSpesifikasjonFrm(TDataForm& data, const QString& number, QWidget* parent = nullptr);

    QLabel* CompNr;
    QLabel* CompName;
    QLabel* SerialNr;
    QLabel* Make;
    QPlainTextEdit* MiscInfo;
    QCheckBox* Critical;
    QPushButton* OKBtn;
};

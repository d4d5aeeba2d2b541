#pragma once

#include <QDialog>

class QPushButton;
class SupplierFields;
class TDataForm;

// Adds one supplier to the address list; closes with Accepted once it is written.
class TEnNyAdresse : public QDialog {
    Q_OBJECT

public:
    explicit TEnNyAdresse(TDataForm& data, QWidget* parent = nullptr);

    qint64 addedId() const { return m_addedId; }

    SupplierFields* Fields;
    QPushButton* AddBtn;
    QPushButton* CancelBtn;

private slots:
    void AddBtnClick();

private:
    TDataForm& m_data;
    qint64 m_addedId = 0;
};

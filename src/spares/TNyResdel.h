#pragma once

#include <QDialog>

class QPushButton;
class SparePartFields;
class TDataForm;

// A new spare part for one component with its storage places. Writes nothing before
// "Add..", then the part and its places together; closes with Accepted once written.
class TNyResdel : public QDialog {
    Q_OBJECT

public:
    TNyResdel(TDataForm& data, const QString& kompNr, QWidget* parent = nullptr);

    bool SuppliersLoaded() const { return m_suppliersLoaded; }
    qint64 addedId() const { return m_addedId; }

    SparePartFields* Fields;
    QPushButton* AddBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void AddBtnClick();

private:
    TDataForm& m_data;
    QString m_kompNr;
    bool m_suppliersLoaded = false;
    qint64 m_addedId = 0;
};

#pragma once

#include "approval/HistorySigning.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDataForm;

// "Sign history": the unsigned history entries, each with a check box. The chief engineer
// ticks the entries he has seen, types his password again and signs them; a wrong password
// signs nothing and keeps the dialog open.
class TSignHistoryFrm : public QDialog {
    Q_OBJECT

public:
    TSignHistoryFrm(TDataForm& data, const QList<approval::UnsignedEntry>& entries,
                    QWidget* parent = nullptr);

    // The IDs of the ticked entries, in list order.
    QList<qint64> tickedEntries() const;

    QTreeWidget* EntriesList;
    QPushButton* SelectAllBtn;
    QLineEdit* PasswordEdit;
    QPushButton* SignBtn;
    QPushButton* CancelBtn;

public slots:
    void SignBtnClick();

private:
    TDataForm& m_data;
};

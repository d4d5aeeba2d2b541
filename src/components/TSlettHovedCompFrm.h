#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QPushButton;
class QTableWidget;

// "Delete main component": lists the main components and deletes the chosen one with
// its sub components and their jobs.
class TSlettHovedCompFrm : public QDialog {
    Q_OBJECT

public:
    TSlettHovedCompFrm(QSqlDatabase db, QWidget* owner);

    static inline const QString kConfirm =
        QStringLiteral("Are you sure you want to delete this component?");

    QTableWidget* DBGrid1;
    QPushButton* btnDelete;
    QPushButton* btnClose;

private slots:
    void btnDeleteClick();

private:
    void fillGrid();

    QSqlDatabase m_db;
};

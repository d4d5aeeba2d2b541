#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

// "New maincomponent": writes one HovedComp row itself. Frees itself when closed; its
// result says whether a row was written.
class TNyttHovedKomp : public QDialog {
    Q_OBJECT

public:
    TNyttHovedKomp(QSqlDatabase db, QWidget* owner);

    static inline const QString kSpecifyNumber = QStringLiteral("Please specify component number!");
    static inline const QString kAlreadyExists =
        QStringLiteral("The maincomponent that you have specified already exist.");

    // The trimmed text of every CompNr when the dialog opened.
    QStringList ExistingNumbers;

    QLabel* Label1;
    QLineEdit* DBEdit1;
    QLabel* Label2;
    QLineEdit* DBEdit2;
    QPushButton* Button1;
    QPushButton* Button2;

private slots:
    void Button1Click();

private:
    void refuseDuplicate();

    QSqlDatabase m_db;
};

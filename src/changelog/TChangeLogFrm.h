#pragma once

#include "changelog/ChangeLog.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataForm;

namespace ui {
class DateField;
}

namespace changelog {

class ChangeLogModel;

// "Change log": who changed what and when, newest first, filtered by days, user, component
// and kind of record. Modeless; it only reads, so the register stays open to work beside it.
class TChangeLogFrm : public QDialog {
    Q_OBJECT

public:
    TChangeLogFrm(TDataForm& data, QWidget* parent);
    ~TChangeLogFrm() override;

    // Reads the log for the filter typed; a problem with it is told and the list stays.
    void ShowClick();
    // Every field of the selected line before and after.
    void DetailsClick();
    // The lines shown, on paper or as a PDF.
    void PrintClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The names the user box offers, read again; false when they could not be read.
    bool readUsers();
    void updateButtons();

    TDataForm& m_data;
    std::unique_ptr<ui::DateField> m_from;
    std::unique_ptr<ui::DateField> m_to;
    QComboBox* cbUser;
    QLineEdit* edtComponent;
    QComboBox* cbKind;
    QPushButton* btnShow;
    QTableView* LogView;
    QLabel* lblCount;
    QPushButton* btnDetails;
    QPushButton* btnPrint;
    QPushButton* btnClose;
    ChangeLogModel* m_model;
    bool m_usersRead = false;
    Filter m_shown; // the filter of the lines shown, which Print prints
};

} // namespace changelog

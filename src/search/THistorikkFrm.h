#pragma once

#include "data/Status.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataForm;

// "Component history": one history row, read only, with the details of its job. Takes the
// history row's ID, so every window that lists history rows can open it.
class THistorikkFrm : public QDialog {
    Q_OBJECT

public:
    THistorikkFrm(TDataForm& data, qint64 historyId, QWidget* parent = nullptr);

    // Whether the row was read; a failed read leaves every field empty.
    const Status& readStatus() const { return m_read; }
    // False when no history row has the ID (deleted since it was listed).
    bool found() const { return m_found; }
    // Whether a correction of the entry was saved from this window.
    bool corrected() const { return m_corrected; }

    QLineEdit* ComponentEdit;
    QLineEdit* PerformedByEdit;
    QLineEdit* DateCompletedEdit;
    QLineEdit* RunningHoursEdit;
    QPlainTextEdit* DescriptionMemo;
    QLabel* JobNameValue;
    QLabel* NextExpirationCaption;
    QLabel* NextExpirationValue;
    QLabel* DepartmentValue;
    QLabel* JobTypeValue;
    QPushButton* CloseBtn;
    QLabel* CorrectsLabel;   // names the entry this one corrects
    QPushButton* CorrectBtn; // only for a signed entry

private:
    void load(TDataForm& data, qint64 historyId);
    // Signed entries offer "Correct.."; a correction names the entry it corrects.
    Status loadSignature(TDataForm& data, qint64 historyId);

    Status m_read = Status::success();
    bool m_found = false;
    bool m_corrected = false;
};

#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataForm;
struct HistoryDetails;
namespace ui {
class DateField;
} // namespace ui

// "Correct history entry": a signed entry is never changed, so its correction is written as a
// new entry of the same job that names it. The fields start as the signed entry has them.
class TCorrectHistoryFrm : public QDialog {
    Q_OBJECT

public:
    TCorrectHistoryFrm(TDataForm& data, const HistoryDetails& signedEntry,
                       QWidget* parent = nullptr);
    ~TCorrectHistoryFrm() override;

    QLineEdit* PerformedByEdit;
    QLineEdit* RunningHoursEdit;
    QPlainTextEdit* DescriptionMemo;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    ui::DateField& dateCompleted() { return *m_date; }

public slots:
    void OKBtnClick();

private:
    TDataForm& m_data;
    qint64 m_corrects;
    std::unique_ptr<ui::DateField> m_date;
};

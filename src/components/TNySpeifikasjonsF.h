#pragma once

#include "components/SpecificationStore.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataForm;

// Creates or edits the specification of one component. Writes nothing before "OK";
// closes with Accepted once the row is written.
class TNySpeifikasjonsF : public QDialog {
    Q_OBJECT

public:
    explicit TNySpeifikasjonsF(TDataForm& data, QWidget* parent = nullptr);

    // The component the specification belongs to; set by the caller before showing.
    QString KompNr;
    bool EditExisting() const { return m_rowid.has_value(); }
    // Edit `stored` instead of adding a row: fills the fields from it.
    void editExisting(const StoredSpecification& stored);

    QLineEdit* SerieNr;
    QLineEdit* Make;
    QPlainTextEdit* MiscInfo;
    QCheckBox* Critical;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private slots:
    void OKBtnClick();

private:
    TDataForm& m_data;
    std::optional<qint64> m_rowid;
};

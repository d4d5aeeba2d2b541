#pragma once

#include "components/RelatedRows.h"
#include "ui/CommandResult.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TDataForm;

// "Quorvel -  component list": browse the sub components of a main component and open a
// view of one's jobs, spare parts, specification or history. Modeless: it shows itself
// when created and frees itself when closed; each use creates a new one.
class TComponentForm : public QDialog {
    Q_OBJECT

public:
    TComponentForm(TDataForm& data, QWidget* owner);

    static inline const QString kNoMainComponents = QStringLiteral(
        "Please note that there is no main components added yet. You can add and edit "
        "components by clicking the edit components button in the next window. The other "
        "parts of the next window is for viewing component data that has already been "
        "inserted.");

    QComboBox* ComboBox1;
    QTableWidget* DBGrid1;
    QRadioButton* JobberRKnp;
    QRadioButton* DelerRKnp;
    QRadioButton* SpesifikasjonRKnp;
    QRadioButton* HistorikkRKnp;
    QPushButton* Button1; // Show..
    QPushButton* Button3; // Edit components..
    QPushButton* Button2; // Close window

signals:
    // The editor changed the components; the answer says what the main window reads again.
    void componentsEdited(const ui::CommandResult& result);

private slots:
    void ComboBox1Change();
    void ComboBox1Click();
    void DBGrid1CellClick(int row);
    void Button1Click();
    void Button3Click();

private:
    void fillCombo();
    // The four options and "Show.." disabled, none checked.
    void disableOptions();
    QList<QRadioButton*> options() const;

    TDataForm& m_data;
    // The sub component clicked last, with what its options open.
    QString m_number;
    QString m_name;
    component::RelatedRows m_related;
};

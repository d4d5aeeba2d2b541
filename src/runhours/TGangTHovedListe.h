#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TDataForm;

// The list of all running-hour counters: add a counter with its first reading, change a
// reading, delete a counter. Adding and deleting relink the jobs of the branch.
class TGangTHovedListe : public QDialog {
    Q_OBJECT

public:
    explicit TGangTHovedListe(TDataForm& data, QWidget* parent = nullptr);

    void FillCounterList();
    void SelectCounter(const QString& number);
    QString ReturnerKompNr() const;

    QRadioButton* MainComponentsRadio;
    QRadioButton* SubComponentsRadio;
    QComboBox* ComponentBox;
    QLineEdit* RunningHoursToday;
    QPushButton* AddBtn;
    QTreeWidget* RHListView;
    QPushButton* UpdateBtn;
    QPushButton* DeleteBtn;
    QPushButton* HistoryBtn;
    QPushButton* CloseBtn;

private slots:
    void AddBtnClick();
    void UpdateBtnClick();
    void DeleteBtnClick();
    void HistoryBtnClick();

private:
    void fillMainComponents();
    void fillSubComponents();
    // Shows "number name" entries in text order, none chosen.
    void fillComponentBox(QStringList entries);
    void clearInputs();

    TDataForm& m_data;
};

#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class ReadingChart;
class TDataForm;

// A counter's reading log as a table, oldest first, and as a chart with its average
// running hours per day. A reading typed by mistake is marked here: it stays in the table,
// marked, and is left out of the chart and the rate.
class TCounterHistoryFrm : public QDialog {
    Q_OBJECT

public:
    // `counterNr` as the counter row spells it; the log keeps it trimmed.
    TCounterHistoryFrm(TDataForm& data, const QString& counterNr, QWidget* parent = nullptr);

    QTreeWidget* LogListView;
    ReadingChart* Chart;
    QPushButton* MistakeBtn;
    QPushButton* CloseBtn;

private slots:
    void UpdateMistakeBtn();
    void MistakeBtnClick();

private:
    void FillLog();
    bool selectedIsMistake() const;

    TDataForm& m_data;
    QString m_counterNr;
};

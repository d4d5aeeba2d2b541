#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class ReadingChart;
class TDataForm;

// A counter's reading log as a table, oldest first, and as a chart with its average
// running hours per day.
class TCounterHistoryFrm : public QDialog {
    Q_OBJECT

public:
    // `counterNr` as the counter row spells it; the log keeps it trimmed.
    TCounterHistoryFrm(TDataForm& data, const QString& counterNr, QWidget* parent = nullptr);

    QTreeWidget* LogListView;
    ReadingChart* Chart;
    QPushButton* CloseBtn;
};

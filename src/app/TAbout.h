#pragma once

#include "data/Settings.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// The About box: program, maker, links and the vessel's name. Shows itself without
// blocking the main window and goes away when closed.
class TAbout : public QDialog {
    Q_OBJECT

public:
    TAbout(const QString& vesselName, const Settings& settings, QWidget* owner);

    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLabel* Label5;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label11;
    QGroupBox* GroupBox1;
    QLabel* Label7;
    QPushButton* Button1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Settings m_settings;
};

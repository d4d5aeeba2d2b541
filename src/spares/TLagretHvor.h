#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Takes one storage place. Any text is accepted, an empty one too.
class TLagretHvor : public QDialog {
    Q_OBJECT

public:
    explicit TLagretHvor(QWidget* parent = nullptr);

    QLineEdit* StoredWhere;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

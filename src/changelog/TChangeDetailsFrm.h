#pragma once

#include "changelog/ChangeLog.h"

#include <QDialog>

// One line of the change log opened: when, who and what, and every field the change touched
// with its value before and after.
namespace changelog {

class TChangeDetailsFrm : public QDialog {
    Q_OBJECT

public:
    TChangeDetailsFrm(const Entry& entry, const QString& what, QWidget* parent);
};

} // namespace changelog

#pragma once

#include "spares/SupplierStore.h"

#include <QStringList>
#include <QWidget>

class QLineEdit;

// The six one-line edits of a supplier, captioned as the dialog wants them.
class SupplierFields : public QWidget {
    Q_OBJECT

public:
    // Captions of name, address, telephone, fax, e-mail and other info, in that order.
    SupplierFields(const QStringList& captions, QWidget* parent = nullptr);

    SupplierEntry entry() const;
    void setEntry(const SupplierEntry& entry);

    QLineEdit* SupplierName;
    QLineEdit* Address;
    QLineEdit* Telephone;
    QLineEdit* Fax;
    QLineEdit* Email;
    QLineEdit* OtherInfo;
};

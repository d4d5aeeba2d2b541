#include "ui/DialogLayout.h"

QHBoxLayout* okCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel,
                         const QString& okText) {
    *cancel = named(new QPushButton(QStringLiteral("Cancel"), parent), "CancelBtn");
    *ok = named(new QPushButton(okText, parent), "OKBtn");
    (*ok)->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*cancel);
    row->addWidget(*ok);
    return row;
}

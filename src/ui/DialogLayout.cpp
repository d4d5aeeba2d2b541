/*
 * Dialog button rows: a stretch pushes the given widgets to the right, and okCancelRow makes
 * Cancel then OK on `parent`, returning them through its pointers.
 */
#include "ui/DialogLayout.h"

QHBoxLayout* rightAlignedRow(const QList<QWidget*>& widgets) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

QHBoxLayout* okCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel,
                         const QString& okText) {
    *cancel = named(new QPushButton(QStringLiteral("Cancel"), parent), "CancelBtn");
    *ok = named(new QPushButton(okText, parent), "OKBtn");
    return rightAlignedRow({*cancel, *ok});
}

#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

// Small pieces every job window is built from.

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A fixed border without window buttons.
inline Qt::WindowFlags fixedDialogFlags() {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
           Qt::CustomizeWindowHint;
}

// A row holding `widgets` at its right end, in order: the usual row of dialog buttons.
QHBoxLayout* rightAlignedRow(const QList<QWidget*>& widgets);

// The "Cancel" and "OK" buttons at the right of a row, named CancelBtn and OKBtn. The
// dialog names its Return button with ui::applyDialogRules.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel,
                         const QString& okText = QStringLiteral("OK"));

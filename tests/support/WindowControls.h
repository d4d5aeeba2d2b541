#pragma once

#include "ModalDriver.h"

#include <QAction>
#include <QTreeWidget>

// The main window's controls that tests use most, found by their object names.
inline QTreeWidget* treeOf(QWidget* window) {
    return child<QTreeWidget>(window, "TreeView1");
}
inline QTreeWidget* jobsOf(QWidget* window) {
    return child<QTreeWidget>(window, "ListView1");
}
inline QTreeWidget* historyOf(QWidget* window) {
    return child<QTreeWidget>(window, "ListView2");
}
inline QTreeWidget* sparePartsOf(QWidget* window) {
    return child<QTreeWidget>(window, "ListView3");
}
inline QAction* action(QWidget* window, const char* name) {
    return child<QAction>(window, name);
}

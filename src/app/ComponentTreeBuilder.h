#pragma once

#include "data/Status.h"

#include <QIcon>
#include <QSqlDatabase>

class QTreeWidget;

// Fills a tree with the main components and, below each, its sub components in text
// order of their numbers, from the rows the components core read once, linking the
// levels in memory. A sub component whose number repeats an ancestor's is shown but not
// descended into, so bad data cannot make the build run forever. A row whose parent is not in the
// tree is shown under its nearest existing ancestor (at the top when it has none), marked with a
// colour, italics and a tooltip that names the missing parent.
class ComponentTreeBuilder {
public:
    ComponentTreeBuilder(QSqlDatabase db, QIcon mainPicture, QIcon subPicture);

    // Empties the tree and fills it anew; a read that fails leaves it empty and answers why.
    Status fill(QTreeWidget* tree) const;

private:
    QSqlDatabase m_db;
    QIcon m_mainPicture;
    QIcon m_subPicture;
};

#pragma once

#include <QString>

// What every tree node knows about its component, and what the tree's commands act on.
struct TData {
    QString MainNr;   // the main component at the root of the branch
    QString SubNr;    // empty for a main component
    QString NodeName; // the component's name
    QString ChildKey; // what the node's children hold in UnderComp.ParentNodeNr

    bool isSub() const { return !SubNr.trimmed().isEmpty(); }
};

#pragma once

#include <QString>
#include <vector>

// The rows each report template prints, as the texts it prints them from. Dates are
// already in the user's short format.

struct ComponentListRow {
    QString mainNr;        // UnderComp.CompNr
    QString mainName;      // empty when no main component has that number
    QString number;        // UnderKompNr
    QString name;          // Teksten
    bool critical = false; // the specification's KriftiskFSikkerhet; false without one
};

struct JobOrderRow {
    QString component; // UNDERCOMPN
    QString componentName;
    QString jobType;
    QString department;
    QString dueHours;      // GangTForfall
    QString intervalHours; // IntrvGangTimer
    QString name;          // Jobbordre
    QString description;   // Jobbdescr
    QString dueDate;       // ForfDato
    QString intervalCount; // IntrvDato
    QString intervalUnit;  // AarMnd
};

struct CertificateJob {
    QString dueDate;
    QString intervalCount;
    QString intervalUnit;
    QString authority; // Myndighet
    QString issued;    // SUtstDato
    QString name;      // Jobbordre
};

struct CertificateRow {
    QString number;                   // UnderKompNr
    QString name;                     // Teksten
    std::vector<CertificateJob> jobs; // in the jobs table's order
};

struct SupplierRow {
    QString name;
    QString address;
    QString telephone;
    QString fax;
    QString email;
};

struct SparePartRow {
    QString serialNr;
    QString type;
    QString name;
    QString supplier;
    bool critical = false;
};

struct CounterRow {
    QString number; // Gangtimer.CompNr
    QString componentName;
    QString hours; // Idag
};

struct HistoryRow {
    QString component; // UNDERCOMPN
    QString componentName;
    QString doneBy;      // HvemGJ
    QString description; // InfoHBleG
    QString date;        // DatoUFRT
};

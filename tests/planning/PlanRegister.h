#pragma once

#include "TestEnvironment.h"

#include <QDate>
#include <QHash>
#include <QString>

// The day the planning tests take as today.
inline const QDate kPlanToday(2026, 3, 15);

// A small register with one job of each kind and standing on kPlanToday. Counter 601 runs
// 10 hours a day (1000 a month ago, 1300 today), 602 has one reading and so no rate, 60A's
// jobs link it in other letter case (60a). Main component 601 with 601.1 holds the
// jobs on 601.
struct PlanRegister {
    TestDatabase t;
    QHash<QString, qint64> ids; // by what the job is about

    PlanRegister();
};

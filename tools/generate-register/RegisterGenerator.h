#pragma once

#include "data/Status.h"

#include <QSqlDatabase>

// Writes a realistic register into a database of the current layout: main components
// with three-digit numbers (112 holding the certificates), sub components up to five
// levels deep, calendar and running-hour jobs linked to their counters, history, spare
// parts with storage places, and suppliers. The same size and seed give the same rows.
struct RegisterSize {
    int components = 1000; // main and sub together
    int jobs = 5000;
    int history = 15000;
    int counters = 100;
    int spareParts = 1500;
    int suppliers = 60;
    quint32 seed = 7252;
};

Status generateRegister(QSqlDatabase& db, const RegisterSize& size);

/*
 * Builds the PlanRegister fixture in its own test database: main component 601 with sub 601.1,
 * three counters with readings dated from kPlanToday, and one job per planning case. Each job's id
 * is stored in ids under a phrase naming its case, which the planning tests use to look it up.
 */
#include "PlanRegister.h"

#include "RegisterBuilder.h"
#include "data/Dates.h"

#include <tuple>

namespace {

// Turns an offset in days from kPlanToday into the ISO date text the register stores, so -30 gives
// 2026-02-13.
QString day(int fromToday) {
    return dates::toIso(kPlanToday.addDays(fromToday));
}

} // namespace

PlanRegister::PlanRegister() {
    RegisterBuilder r(t);
    r.main(601, "Main engine").sub("601.1", "601", "Fuel pump");
    r.counter("601", 1300);
    r.counter("602", 500);
    r.counter("60A", 100);
    // Each tuple is counter, hours read and day offset. 601 goes from 1000 to 1300 over 30 days
    // (10 a day), 602 has one reading, and 60A goes from 0 to 100 over 10 days (10 a day).
    for (const auto& [nr, hours, when] : {std::tuple{"601", 1000, -30},
                                          {"601", 1300, 0},
                                          {"602", 500, -3},
                                          {"60A", 0, -10},
                                          {"60A", 100, 0}})
        t.insert("GangtimerLogg", {"CompNr", "Idag", "Dato"}, {nr, hours, day(when)});
    ids["date overdue"] = r.calendarJob("601.1", "A", day(-5), 1, "Mnds");
    ids["date 14th day"] = r.calendarJob("601.1", "B", day(14), 1, "Mnds");
    ids["date 15th day"] = r.calendarJob("601.1", "C", day(15), 1, "Mnds");
    ids["hours reached"] = r.hourJob("601.1", "601", "D", 1300, 500);
    ids["hours in 14 days"] = r.hourJob("601.1", "601", "E", 1440, 500);
    ids["hours in 16 days"] = r.hourJob("601.1", "601", "F", 1460, 500);
    ids["hours 40 to go, no rate"] = r.hourJob("602.1", "602", "G", 540, 500);
    ids["hours 51 to go, no rate"] = r.hourJob("602.1", "602", "H", 551, 500);
    ids["no counter"] = r.hourJob("602.1", "0", "I", 10, 500);
    // An hour job with IsDateJob set to 1, so the job is of neither kind.
    ids["neither kind"] = r.hourJob("601.1", "601", "J", 1200, 500, {{"IsDateJob", 1}});
    // Links counter "60a" while the counter was created as "60A", so the plan only finds its rate
    // if the link ignores letter case.
    ids["link in other case"] = r.hourJob("60A.1", "60a", "K", 120, 50);
}

#pragma once

#include "data/Status.h"
#include "reports/BandLayout.h"
#include "reports/ReportFilters.h"
#include "search/HistoryFilter.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// The seven reports in the chooser's order, and the one way from a chosen report and its
// filter to laid-out pages: the chooser's preview and quorvel-report both go through
// buildReport, so they print the same pages.
enum class ReportKind {
    ComponentList,
    JobOrders,
    Certificates,
    Suppliers,
    SpareParts,
    RunningHours,
    CompletedJobs,
};

struct ReportInfo {
    ReportKind kind;
    QString entry;   // the chooser's list text
    QString command; // the name quorvel-report takes
};
const std::vector<ReportInfo>& reportCatalogue();
std::optional<ReportKind> reportByCommand(const QString& command);

struct ReportRequest {
    ReportKind kind = ReportKind::ComponentList;
    JobOrderFilter jobOrders; // for ReportKind::JobOrders
    HistoryFilter history;    // for ReportKind::CompletedJobs
};

struct ReportOutcome {
    Status status = Status::success(); // a read failed
    QString emptyMessage;              // set when there is nothing to print
    report::Document document;
};

// Reads the rows of the request, refuses with the report's message when there are none,
// and lays the pages out; the page footers carry `printDate`.
ReportOutcome buildReport(const QSqlDatabase& db, const ReportRequest& request,
                          const QString& printDate, const Progress& progress = {});

// "There where no jobs ... between "<from>" and <to>" ...": the dates as typed.
QString noCompletedJobsMessage(const QString& fromText, const QString& toText);

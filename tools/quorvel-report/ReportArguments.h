#pragma once

#include "changelog/ChangeLog.h"
#include "reports/ReportCatalogue.h"

#include <QStringList>
#include <optional>
#include <variant>

// What quorvel-report was asked to do.
struct ReportArguments {
    QString dataDir; // empty: the usual data folder
    QString pdf;
    ReportRequest request;
    // Set for the change log, which is no report of the chooser.
    std::optional<changelog::Filter> changeLog;
    // The postponed jobs, likewise no report of the chooser.
    bool postponed = false;
};

// Why the arguments are refused: wrong usage, or a filter value the report's dialog would
// refuse (with that dialog's message). Both end with exit code 2.
struct ArgumentProblem {
    QString message;
    bool showUsage = true;
};

std::variant<ReportArguments, ArgumentProblem> parseReportArguments(const QStringList& args);

QString reportUsage();

/*
 * Lists the reports and builds one on request. reportCatalogue holds each report's kind, caption
 * and command, and reportByCommand maps a command back to its kind. buildReport picks, by kind,
 * the row reader and the template that lays the rows out, and run joins the steps: a failed read
 * returns its status, no rows returns an empty message, and otherwise the laid-out document.
 */
#include "reports/ReportCatalogue.h"

#include "reports/ReportData.h"
#include "reports/TCompletedJobsRptFrm.h"
#include "reports/THovedListRrt.h"
#include "reports/TJobbordreRprt.h"
#include "reports/TKompRprt.h"
#include "reports/TLeverandFrmRpt.h"
#include "reports/TResDelerRprt.h"
#include "reports/TSertfkListeRprt.h"

const std::vector<ReportInfo>& reportCatalogue() {
    // Built on first call and kept for the program's life; callers see the entries in this order.
    static const std::vector<ReportInfo> catalogue = {
        {ReportKind::ComponentList, QStringLiteral("Component List"), QStringLiteral("components")},
        {ReportKind::JobOrders, QStringLiteral("Joborders"), QStringLiteral("joborders")},
        {ReportKind::Certificates, QStringLiteral("Certificates"), QStringLiteral("certificates")},
        {ReportKind::Suppliers, QStringLiteral("Supplier list"), QStringLiteral("suppliers")},
        {ReportKind::SpareParts, QStringLiteral("Spare parts"), QStringLiteral("spareparts")},
        {ReportKind::RunningHours, QStringLiteral("Running hour mainlist"),
         QStringLiteral("runninghours")},
        {ReportKind::CompletedJobs, QStringLiteral("Completed jobs (history)"),
         QStringLiteral("history")},
    };
    return catalogue;
}

std::optional<ReportKind> reportByCommand(const QString& command) {
    // A linear search: the first exact, case-sensitive match wins, and an unknown command gives
    // nothing.
    for (const ReportInfo& info : reportCatalogue())
        if (info.command == command)
            return info.kind;
    return std::nullopt;
}

QString noCompletedJobsMessage(const QString& fromText, const QString& toText) {
    return QStringLiteral("There where no jobs with those search criteria that had been "
                          "completed between \"") +
           fromText + QStringLiteral("\" and ") + toText +
           QStringLiteral("\" Insert a different filter and try again.");
}

namespace {

// Reads the rows, checks them and lays the template out.
template <typename Template, typename Row, typename Read>
ReportOutcome run(Read read, const QString& emptyMessage, const QString& printDate,
                  const Progress& progress) {
    ReportOutcome outcome;
    std::vector<Row> rows;
    // read fills rows and returns its status; a failure returns before rows are looked at.
    outcome.status = read(rows);
    if (!outcome.status)
        return outcome;
    // No rows is no failure: the status stays as read returned it, and the message tells why
    // nothing prints.
    if (rows.empty()) {
        outcome.emptyMessage = emptyMessage;
        return outcome;
    }
    // The rows are moved into the template and must not be used after this.
    outcome.document = Template(std::move(rows), printDate).layOut(progress);
    return outcome;
}

} // namespace

ReportOutcome buildReport(const QSqlDatabase& db, const ReportRequest& request,
                          const QString& printDate, const Progress& progress) {
    using namespace reportdata;
    switch (request.kind) {
    case ReportKind::ComponentList:
        // Each lambda captures db and request by reference; it runs inside run, before buildReport
        // returns, so the references stay valid.
        return run<TKompRprt, ComponentListRow>(
            [&](auto& rows) { return readComponentList(db, rows); },
            QStringLiteral("There are no maincomponents with subcomponents added yet!"), printDate,
            progress);
    case ReportKind::JobOrders:
        return run<TJobbordreRprt, JobOrderRow>(
            [&](auto& rows) { return readJobOrders(db, request.jobOrders, rows); },
            QStringLiteral("No expired jobs found!"), printDate, progress);
    case ReportKind::Certificates:
        return run<TSertfkListeRprt, CertificateRow>(
            [&](auto& rows) { return readCertificates(db, rows); },
            QStringLiteral("There are no certificates (component 112) added yet!"), printDate,
            progress);
    case ReportKind::Suppliers:
        return run<TLeverandFrmRpt, SupplierRow>(
            [&](auto& rows) { return readSuppliers(db, rows); },
            QStringLiteral("There are no suppliers in the supplier list yet!"), printDate,
            progress);
    case ReportKind::SpareParts:
        return run<TResDelerRprt, SparePartRow>(
            [&](auto& rows) { return readSpareParts(db, rows); },
            QStringLiteral("There are no spare parts added yet!"), printDate, progress);
    case ReportKind::RunningHours:
        return run<THovedListRrt, CounterRow>(
            [&](auto& rows) { return readCounters(db, rows); },
            QStringLiteral("There are no running hour in the running hours main list yet!"),
            printDate, progress);
    // The empty message quotes the search dates the user entered.
    case ReportKind::CompletedJobs:
        return run<TCompletedJobsRptFrm, HistoryRow>(
            [&](auto& rows) { return readHistory(db, request.history, rows); },
            noCompletedJobsMessage(request.history.fromText, request.history.toText), printDate,
            progress);
    }
    // Reached only for a kind outside the enumerators; the outcome is default-built.
    return {};
}

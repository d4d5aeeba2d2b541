#pragma once

#include "data/Status.h"
#include "reports/ReportFilters.h"
#include "reports/ReportRows.h"
#include "search/HistoryFilter.h"

#include <QSqlDatabase>

// The reads behind the seven reports: each selects, filters and orders its rows as the
// report chooser prepares them. A failed read is reported, never taken for no rows.
namespace reportdata {

// Every sub component by number, with its main component's name and its specification's
// critical flag.
Status readComponentList(const QSqlDatabase& db, std::vector<ComponentListRow>& rows);
// Calendar jobs due by the date and, with hours, running-hour jobs due by those hours;
// in the jobs table's order.
Status readJobOrders(const QSqlDatabase& db, const JobOrderFilter& filter,
                     std::vector<JobOrderRow>& rows);
// The sub components of main component 112 by number, each with its jobs.
Status readCertificates(const QSqlDatabase& db, std::vector<CertificateRow>& rows);
Status readSuppliers(const QSqlDatabase& db, std::vector<SupplierRow>& rows);
Status readSpareParts(const QSqlDatabase& db, std::vector<SparePartRow>& rows);
Status readCounters(const QSqlDatabase& db, std::vector<CounterRow>& rows);
// Completed jobs in the date range (and main component range), by component, then date.
Status readHistory(const QSqlDatabase& db, const HistoryFilter& filter,
                   std::vector<HistoryRow>& rows);

} // namespace reportdata

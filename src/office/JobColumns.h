#pragma once

#include "office/PagedList.h"

namespace office {

// The columns every list of jobs shows, of rows `j` of Jobber.
QList<ListColumn> jobColumns();
// Where a list of jobs looks for its filter text.
QList<QByteArray> jobFilter();

} // namespace office

#pragma once

#include "office/WebPage.h"

namespace office {

// One row per vessel the user sees, worst first, every count a link to its list.
PageOut fleetPage(PageContext& page);
// Jobs across the user's vessels by job name, component name or number, and status.
PageOut searchPage(PageContext& page);

} // namespace office

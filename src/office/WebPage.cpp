/*
 * Builds the two error pages that the routes answer with.
 */
#include "office/WebPage.h"

#include <cstdio>

namespace office {

PageOut notFound() {
    return {404, QStringLiteral("Not found"),
            QStringLiteral("<p>There is no such page, or it is not yours to see.</p>"
                           "<p><a href=\"/fleet\">Back to the fleet</a></p>")};
}

PageOut failedRead(const Status& status) {
    // Only the log sees the database's message; the page shows a fixed text.
    std::fprintf(stderr, "%s\n", qPrintable(status.message()));
    return {500, QStringLiteral("Something failed"),
            QStringLiteral("<p>The office database could not answer. Try again later.</p>")};
}

} // namespace office

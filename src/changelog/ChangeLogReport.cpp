/*
 * Turns journal entries into a printed change-log report. buildReport reads the entries for a
 * filter and returns the read status if it fails, or an empty message if nothing passes. Otherwise
 * it turns each entry into a row of time, user and description, which ChangeLogReport then lays
 * out. layOut defines the bands the layout fills: a title with the filter heading, a column
 * header, one detail band per row, and a page footer.
 */
#include "changelog/ChangeLogReport.h"

#include "changelog/ChangeWords.h"
#include "changelog/FilterCheck.h"
#include "data/Dates.h"
#include "reports/TemplateParts.h"

namespace changelog {

using namespace report;

Document ChangeLogReport::layOut(const Progress& progress) const {
    ReportDefinition report;
    report.title = QStringLiteral("Change log");
    report.titleBand = [this] {
        // The filter heading sits under the title across the whole body width, in the note font.
        return std::move(centredTitle(QStringLiteral("Change log"), 18)
                             .aligned(0, 11, kBodyWidth, m_heading, FontRole::Note));
    };
    report.columnHeader = [] {
        // The column starts at 0, 31 and 62 match the detail band below, so a column moved in one
        // band must be moved in the other.
        return std::move(Band(7)
                             .text(0, 1, QStringLiteral("When"), FontRole::Heading)
                             .text(31, 1, QStringLiteral("Who"), FontRole::Heading)
                             .text(62, 1, QStringLiteral("What"), FontRole::Heading)
                             .line(0, 6, kBodyWidth, 6));
    };
    report.detail = [this](int row) {
        const ReportRow& r = this->row(row);
        return std::move(Band(kRowHeight)
                             .aligned(0, 1, 30, r.when, FontRole::Body, Align::Left)
                             .boxed(31, 1, 30, r.user)
                             .boxed(62, 1, kBodyWidth - 62, r.what));
    };
    report.pageFooter = [this](int page) {
        return pageFooter(page, printDate(), PageLabel::Spaced);
    };
    return report::layOut(report, rowCount(), progress);
}

QString filterHeading(const Filter& filter) {
    QStringList parts;
    if (filter.from.isValid())
        parts << QStringLiteral("from %1").arg(dates::toText(filter.from));
    if (filter.to.isValid())
        parts << QStringLiteral("to %1").arg(dates::toText(filter.to));
    if (!filter.user.isEmpty())
        parts << QStringLiteral("user %1").arg(filter.user);
    if (!filter.component.isEmpty())
        parts << QStringLiteral("component %1").arg(filter.component);
    // Any adds nothing. Each other kind adds its choice's words in lower case, so words "Jobs"
    // give "jobs only".
    for (const KindChoice& choice : kindChoices())
        if (choice.kind == filter.kind && filter.kind != RecordKind::Any)
            parts << QStringLiteral("%1 only").arg(choice.words.toLower());
    QString heading = parts.isEmpty() ? QStringLiteral("All changes") : parts.join(u' ');
    // Raising the first letter turns "from …" into "From …". The heading is never empty, so index
    // 0 always exists.
    heading[0] = heading[0].toUpper();
    return heading;
}

ReportOutcome buildReport(const QSqlDatabase& db, const Filter& filter, const QString& printDate,
                          const Progress& progress) {
    ReportOutcome outcome;
    std::vector<Entry> entries;
    outcome.status = read(db, filter, &entries);
    if (!outcome.status)
        return outcome;
    if (entries.empty()) {
        outcome.emptyMessage = QStringLiteral("There are no changes in the change log for: %1.")
                                   .arg(filterHeading(filter));
        return outcome;
    }
    // A fresh Subjects names each record from the register as it stands when the report is made.
    Subjects subjects(db);
    std::vector<ReportRow> rows;
    rows.reserve(entries.size());
    for (const Entry& entry : entries)
        rows.push_back({whenText(entry.at), entry.user, describe(entry, subjects)});
    outcome.document =
        ChangeLogReport(std::move(rows), printDate, filterHeading(filter)).layOut(progress);
    return outcome;
}

} // namespace changelog

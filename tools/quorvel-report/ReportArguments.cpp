/*
 * Turns quorvel-report's arguments into a ReportArguments or an ArgumentProblem.
 * parseReportArguments first splits them into one report name and a table of --option value pairs,
 * then takes --pdf and --data-dir from that table. postponed and changelog are handled here; any
 * other name is looked up with reportByCommand, and its filter values go to checkJobOrderFilter or
 * CheckHistoryFilter. Each branch refuses options its report does not take and requires --pdf.
 * Dates are read through dates::fromText, so they follow whatever format dates holds when parsing
 * runs.
 */
#include "ReportArguments.h"

#include "data/Dates.h"

#include <QHash>
#include <QSet>

namespace {

// The options each report takes, beyond --data-dir and --pdf.
const QString kChangeLog = QStringLiteral("changelog");
const QString kPostponed = QStringLiteral("postponed");

// The changelog options; changeLogFilter requires --from and --to among them, and --user may be
// left out.
QSet<QString> changeLogOptions() {
    return {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--user")};
}

// --from and --to as the program's short date format reads them, --user as typed.
std::variant<changelog::Filter, ArgumentProblem>
changeLogFilter(const QHash<QString, QString>& options) {
    // Missing dates are wrong usage, so this problem keeps showUsage on. The unreadable-date
    // problems below turn it off and show only the message.
    if (!options.contains(QStringLiteral("--from")) || !options.contains(QStringLiteral("--to")))
        return ArgumentProblem{QStringLiteral("changelog needs --from and --to.")};
    changelog::Filter filter;
    filter.from = dates::fromText(options.value(QStringLiteral("--from")));
    filter.to = dates::fromText(options.value(QStringLiteral("--to")));
    // Checks both dates in one loop and names the first bad one with its text as typed; for
    // example, --from "tomorrow" gives: --from "tomorrow" is not a date.
    for (const auto& [option, date] : {std::pair{"--from", filter.from}, {"--to", filter.to}}) {
        if (!date.isValid())
            return ArgumentProblem{
                QStringLiteral("%1 \"%2\" is not a date.")
                    .arg(QLatin1String(option), options.value(QLatin1String(option))),
                false};
    }
    // Equal dates pass, so a one-day range gives the same date to --from and --to.
    if (filter.to < filter.from)
        return ArgumentProblem{QStringLiteral("--to is before --from."), false};
    // Without --user the value is empty.
    filter.user = options.value(QStringLiteral("--user"));
    return filter;
}

// The options each catalogue report takes beyond --data-dir and --pdf. Any other kind takes none,
// so giving it --date, for example, is refused.
QSet<QString> filterOptions(ReportKind kind) {
    switch (kind) {
    case ReportKind::JobOrders:
        return {QStringLiteral("--date"), QStringLiteral("--hours")};
    case ReportKind::CompletedJobs:
        return {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--main-from"),
                QStringLiteral("--main-to")};
    default:
        return {};
    }
}

} // namespace

// Lists the catalogue's commands first, then the two reports that are parsed outside the
// catalogue.
QString reportUsage() {
    QStringList names;
    for (const ReportInfo& info : reportCatalogue())
        names << info.command;
    return QStringLiteral("Usage: quorvel-report [--data-dir DIR] REPORT --pdf OUT.pdf [FILTER]\n"
                          "REPORT is one of: %1, changelog, postponed\n"
                          "  joborders --date DATE [--hours HOURS]\n"
                          "  history --from DATE --to DATE [--main-from N --main-to N]\n"
                          "  changelog --from DATE --to DATE [--user NAME]\n"
                          "Dates are typed in the short date format of the program.\n"
                          "Exit codes: 0 done, 1 failed, 2 wrong usage or bad input, 3 nothing "
                          "to print or no database.\n")
        .arg(names.join(QStringLiteral(", ")));
}

std::variant<ReportArguments, ArgumentProblem> parseReportArguments(const QStringList& args) {
    ReportArguments parsed;
    QString report;
    QHash<QString, QString> options;
    // Each argument starting with -- takes the next argument as its value, even when that one also
    // starts with --; for example, "--pdf --date" stores "--date" as the PDF path.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Any argument not starting with -- is the report name, and a second one is refused.
        if (!arg.startsWith(QLatin1String("--"))) {
            if (!report.isEmpty())
                return ArgumentProblem{QStringLiteral("Only one report can be named.")};
            report = arg;
            continue;
        }
        if (i + 1 >= args.size())
            return ArgumentProblem{QStringLiteral("%1 needs a value.").arg(arg)};
        if (options.contains(arg))
            return ArgumentProblem{QStringLiteral("%1 is given twice.").arg(arg)};
        // ++i consumes the value, so the loop does not read it as a report name.
        options.insert(arg, args.at(++i));
    }
    // The options every report takes, whatever it is.
    const QSet<QString> general = {QStringLiteral("--data-dir"), QStringLiteral("--pdf")};
    parsed.pdf = options.value(QStringLiteral("--pdf"));
    parsed.dataDir = options.value(QStringLiteral("--data-dir"));
    // postponed and changelog are checked before reportByCommand, since neither is one of the
    // catalogue's reports.
    if (report == kPostponed) {
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            if (!general.contains(it.key()))
                return ArgumentProblem{
                    QStringLiteral("The report \"%1\" takes no option %2.").arg(report, it.key())};
        // --pdf is checked after the option names, so a stray option is reported before a missing
        // --pdf.
        if (parsed.pdf.isEmpty())
            return ArgumentProblem{QStringLiteral("--pdf OUT.pdf is required.")};
        parsed.postponed = true;
        return parsed;
    }
    if (report == kChangeLog) {
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            if (!(changeLogOptions() + general).contains(it.key()))
                return ArgumentProblem{
                    QStringLiteral("The report \"%1\" takes no option %2.").arg(report, it.key())};
        if (parsed.pdf.isEmpty())
            return ArgumentProblem{QStringLiteral("--pdf OUT.pdf is required.")};
        const auto filter = changeLogFilter(options);
        // A filter problem is passed back unchanged, keeping its showUsage setting.
        if (const auto* problem = std::get_if<ArgumentProblem>(&filter))
            return *problem;
        parsed.changeLog = std::get<changelog::Filter>(filter);
        return parsed;
    }
    const std::optional<ReportKind> kind = reportByCommand(report);
    // An empty report name means only options were given.
    if (!kind)
        return ArgumentProblem{report.isEmpty()
                                   ? QStringLiteral("No report is named.")
                                   : QStringLiteral("There is no report \"%1\".").arg(report)};
    parsed.request.kind = *kind;
    const QSet<QString> allowed = filterOptions(*kind) + general;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        if (!allowed.contains(it.key()))
            return ArgumentProblem{
                QStringLiteral("The report \"%1\" takes no option %2.").arg(report, it.key())};
    if (parsed.pdf.isEmpty())
        return ArgumentProblem{QStringLiteral("--pdf OUT.pdf is required.")};

    // Only JobOrders and CompletedJobs carry filters; any other kind returns with the request
    // holding just its kind.
    if (*kind == ReportKind::JobOrders) {
        if (!options.contains(QStringLiteral("--date")))
            return ArgumentProblem{QStringLiteral("joborders needs --date.")};
        const auto checked = checkJobOrderFilter(options.value(QStringLiteral("--date")),
                                                 options.value(QStringLiteral("--hours")));
        // A value the check refuses is bad input, not wrong usage: its message is shown without
        // the usage text.
        if (const auto* problem = std::get_if<FormProblem>(&checked))
            return ArgumentProblem{problem->message, false};
        parsed.request.jobOrders = std::get<JobOrderFilter>(checked);
    } else if (*kind == ReportKind::CompletedJobs) {
        if (!options.contains(QStringLiteral("--from")) ||
            !options.contains(QStringLiteral("--to")))
            return ArgumentProblem{QStringLiteral("history needs --from and --to.")};
        // --main-from and --main-to are optional and are passed as empty strings when absent.
        const auto checked = CheckHistoryFilter({options.value(QStringLiteral("--from")),
                                                 options.value(QStringLiteral("--to")),
                                                 options.value(QStringLiteral("--main-from")),
                                                 options.value(QStringLiteral("--main-to"))});
        if (const auto* problem = std::get_if<FormProblem>(&checked))
            return ArgumentProblem{problem->message, false};
        parsed.request.history = std::get<HistoryFilter>(checked);
    }
    return parsed;
}

// quorvel-report [--data-dir DIR] REPORT --pdf OUT.pdf [FILTER]: writes one of the seven
// reports as a PDF, with the same pages the print preview shows.

#include "ReportArguments.h"
#include "approval/PostponedReport.h"
#include "ToolCommandLine.h"
#include "changelog/ChangeLogReport.h"
#include "data/DataFolder.h"
#include "data/Dates.h"
#include "data/RegisterOpen.h"
#include "data/Settings.h"
#include "data/TDataForm.h"
#include "reports/PdfOutput.h"
#include "reports/ReportFonts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

enum ExitCode { Done = 0, Failed = 1, BadInput = 2, NothingToDo = 3 };

// The PDF needs fonts, hence a Gui application, but never a display.
void chooseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Writing a PDF over a device, a pipe or a folder would replace it with a plain file: only a
// regular file (or a link to one) or a new file is written.
bool isPdfTarget(const QString& path) {
    const QFileInfo target(path);
    return !target.exists() ? !target.isSymLink() : target.isFile();
}

} // namespace

int main(int argc, char* argv[]) {
    chooseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    QTextStream& out = toolcommon::out();
    QTextStream& err = toolcommon::err();
    const QStringList args = app.arguments().mid(1);
    const toolcommon::CommandLine line = toolcommon::readCommandLine(args);
    if (line.help) {
        out << reportUsage();
        return Done;
    }

    // The date format comes from the data folder's settings, so dates read as the program
    // reads them; it must be known before the arguments are checked.
    const QString folder = toolcommon::dataFolder(line);
    dates::setFormat(Settings(folder).dateFormat());

    const auto parsed = parseReportArguments(args);
    if (const auto* problem = std::get_if<ArgumentProblem>(&parsed)) {
        err << "quorvel-report: " << problem->message << "\n";
        if (problem->showUsage)
            err << reportUsage();
        return BadInput;
    }
    const ReportArguments& arguments = std::get<ReportArguments>(parsed);
    if (!isPdfTarget(arguments.pdf)) {
        err << "quorvel-report: \"" << arguments.pdf
            << "\" is not a file; the PDF is written only to a file.\n";
        return BadInput;
    }

    const QString database = databaseFile(folder);
    if (!QFileInfo::exists(database)) {
        err << "quorvel-report: there is no database \"" << database << "\".\n";
        return NothingToDo;
    }
    TDataForm data;
    // A report only reads: it also works on a register the user may read but not write.
    if (Status status = openRegisterToRead(data, database); !status) {
        err << "quorvel-report: " << status.message() << "\n";
        return Failed;
    }
    if (!report::loadReportFonts())
        err << "quorvel-report: the DejaVu fonts were not found; another font is used.\n";

    const QString printDate = dates::toText(dates::today());
    const ReportOutcome outcome =
        arguments.changeLog   ? changelog::buildReport(data.db(), *arguments.changeLog, printDate)
        : arguments.postponed ? approval::buildPostponedReport(data.db(), printDate)
                              : buildReport(data.db(), arguments.request, printDate);
    if (!outcome.status) {
        err << "quorvel-report: \"" << database << "\": " << outcome.status.message() << "\n";
        return Failed;
    }
    if (!outcome.emptyMessage.isEmpty()) {
        err << outcome.emptyMessage << "\n";
        return NothingToDo;
    }
    if (Status status = report::writePdf(outcome.document, arguments.pdf); !status) {
        err << "quorvel-report: " << status.message() << "\n";
        return Failed;
    }
    out << "Wrote " << outcome.document.pages.size() << " page(s) to " << arguments.pdf << "\n";
    return Done;
}

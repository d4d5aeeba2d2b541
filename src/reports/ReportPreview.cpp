/*
 * Shows a laid-out report in Qt's print preview and adds an "Export PDF..." action to it. On each
 * paint request the preview draws the pages through paintDocument, with a progress window; the
 * export asks for a path and writes the same document with writePdf.
 */
#include "reports/ReportPreview.h"

#include "reports/PdfOutput.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"
#include "ui/ProgressWindow.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace {

void exportPdf(QWidget* parent, const report::Document& document) {
    const QString path =
        ui::chooseFile(parent, ui::ChooserKind::SaveFile, QStringLiteral("Export PDF"),
                       document.title + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    ui::ProgressWindow progress(parent, QStringLiteral("Writing %1 ...").arg(path),
                                {QStringLiteral("Reports")});
    if (Status status = report::writePdf(document, path, progress.callback()); !status)
        ui::failure(parent, {}, status);
}

} // namespace

void previewReport(QWidget* parent, const report::Document& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(document.title);
    report::prepareSheet(printer);

    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(document.title);
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
            ui::ProgressWindow progress(&preview, QStringLiteral("Drawing the pages ..."),
                                        {QStringLiteral("Reports")});
            if (Status status = report::paintDocument(document, *target, progress.callback());
                !status)
                ui::failure(&preview, {}, status);
        });
    // Without a tool bar the preview still works, only without the export action.
    if (auto* toolBar = preview.findChild<QToolBar*>()) {
        toolBar->addSeparator();
        QAction* pdf = toolBar->addAction(QStringLiteral("Export PDF..."));
        pdf->setObjectName(QStringLiteral("ExportPdfAction"));
        // These captures by reference stay valid because exec below blocks until the dialog
        // closes.
        QObject::connect(pdf, &QAction::triggered, &preview,
                         [&] { exportPdf(&preview, document); });
    }
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

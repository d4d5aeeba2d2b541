/*
 * Sends a Document to a paged device. prepareSheet sets a margin-free A4 sheet, paintDocument
 * paints the pages through one QPainter with a page break between them, and writePdf runs both on
 * a QPdfWriter over a QSaveFile, so the target is replaced only after everything is written.
 */
#include "reports/PdfOutput.h"

#include "reports/PagePainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

constexpr int kPdfResolution = 1200;
constexpr int kPagesPerProgress = 20;

} // namespace

void prepareSheet(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

Status paintDocument(const Document& document, QPagedPaintDevice& device,
                     const Progress& progress) {
    QPainter painter;
    if (!painter.begin(&device))
        return Status::failure(QStringLiteral("The pages cannot be drawn on this device."));
    const int total = int(document.pages.size());
    for (int index = 0; index < total; ++index) {
        // Progress is reported on every 20th page and once more with the total at the end.
        if (progress && index % kPagesPerProgress == 0)
            progress(index, total, {});
        if (index > 0 && !device.newPage())
            return Status::failure(QStringLiteral("A new page cannot be started."));
        paintPage(painter, document.pages[std::size_t(index)]);
    }
    if (!painter.end())
        return Status::failure(QStringLiteral("The pages cannot be finished."));
    if (progress)
        progress(total, total, {});
    return Status::success();
}

Status writePdf(const Document& document, const QString& path, const Progress& progress) {
    if (document.pages.empty())
        return Status::failure(QStringLiteral("The report has no pages."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(
            QStringLiteral("\"%1\" cannot be written: %2").arg(path, file.errorString()));
    {
        // The writer lives in its own scope so it is gone before commit; an early return drops the
        // QSaveFile uncommitted and leaves path untouched.
        QPdfWriter writer(&file);
        // The resolution becomes the device's logical dpi, which paintPage turns into its
        // millimetre scale.
        writer.setResolution(kPdfResolution);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Quorvel"));
        prepareSheet(writer);
        if (Status status = paintDocument(document, writer, progress); !status)
            return Status::failure(QStringLiteral("\"%1\": %2").arg(path, status.message()));
    }
    if (!file.commit())
        return Status::failure(
            QStringLiteral("\"%1\" cannot be written: %2").arg(path, file.errorString()));
    return Status::success();
}

} // namespace report

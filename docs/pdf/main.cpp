// Makes the PDF manual from its Markdown text at build time, with Qt's own Markdown reader
// and PDF writer, so that no document toolchain is needed.
//   quorvel-manual-pdf MANUAL.md OUTPUT.pdf
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

namespace {

// Wider than the text column a screenshot would be cut off; they are drawn to fit.
constexpr double kColumnWidth = 600;

// Answers the name of an image that cannot be read, or an empty text.
QString fitImages(QTextDocument& document, const QString& folder) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            const QImage picture(folder + u'/' + image.name());
            if (picture.isNull())
                return image.name();
            // Held by the document itself: printing lays out a copy, which keeps resources
            // but not where relative names were looked up.
            document.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
            const double scale = qMin(1.0, kColumnWidth / picture.width());
            image.setWidth(picture.width() * scale);
            image.setHeight(picture.height() * scale);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: quorvel-manual-pdf MANUAL.md OUTPUT.pdf\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quorvel-manual-pdf: %s cannot be read\n", qPrintable(args[1]));
        return 3;
    }
    const QString folder = QFileInfo(args[1]).absolutePath();
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    if (const QString missing = fitImages(document, folder); !missing.isEmpty()) {
        std::fprintf(stderr, "quorvel-manual-pdf: the image %s cannot be read\n",
                     qPrintable(missing));
        return 1;
    }

    QSaveFile output(args[2]);
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "quorvel-manual-pdf: %s cannot be written\n", qPrintable(args[2]));
        return 1;
    }
    {
        QPdfWriter pdf(&output);
        pdf.setTitle(QStringLiteral("Quorvel manual"));
        pdf.setCreator(QStringLiteral("Quorvel"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        document.print(&pdf);
    }
    if (!output.commit()) {
        std::fprintf(stderr, "quorvel-manual-pdf: %s cannot be written\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}

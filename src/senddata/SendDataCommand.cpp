/*
 * Runs the "Send data" command. It opens a status window, then chooses between a real send and the
 * simulated run by the office address read from the register's folder. A real send runs
 * asynchronously through OfficeSend: its lines go to the window, and when it finishes it
 * re-enables the button and is freed. The simulated run is synchronous and runs behind an
 * InputGate, with callbacks that route its report to the window and the wait cursor.
 */
#include "senddata/SendDataCommand.h"

#include "data/TDataForm.h"
#include "senddata/SendDataRun.h"
#include "senddata/TSendStatusFrm.h"
#include "sync/OfficeLink.h"
#include "sync/OfficeSend.h"
#include "ui/InputGate.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>

namespace senddata {

namespace {

// The real send: the window shows its lines while the register stays open and usable; the
// window closes only once the send has ended.
void sendToOffice(TSendStatusFrm* window, TDataForm& data, const Result<QUrl>& office) {
    const QString folder = QFileInfo(data.path()).absolutePath();
    // The token is read only when the address read worked. Otherwise the address failure is
    // carried in its place, so this one branch reports either failure as lines.
    const Result<QByteArray> token =
        office ? quorvel::sync::readToken(folder) : Result<QByteArray>(office.status());
    if (!token) {
        for (const QString& text : quorvel::sync::sendFailedLines(token.message()))
            window->addLine(text);
        return;
    }
    auto* send = new quorvel::sync::OfficeSend({*office, *token, data.path(), folder}, window);
    // setRunning keeps the window from closing while the send still writes to it, and OK stays
    // disabled until finished.
    window->setRunning(true);
    window->Button1->setEnabled(false);
    QObject::connect(send, &quorvel::sync::OfficeSend::line, window, &TSendStatusFrm::addLine);
    QObject::connect(send, &quorvel::sync::OfficeSend::finished, window, [window, send] {
        window->setRunning(false);
        window->Button1->setEnabled(true);
        send->deleteLater();
    });
    send->start();
}

} // namespace

ui::CommandResult sendData(QWidget* owner, TDataForm& data) {
    auto* window = new TSendStatusFrm(owner);
    window->show();
    const Result<QUrl> office = quorvel::sync::officeUrl(QFileInfo(data.path()).absolutePath());
    // A failed read, or a non-empty address, goes to sendToOffice, where any failure becomes lines
    // in the window. Only an empty address read without error runs the simulation.
    if (!office || !office->isEmpty()) {
        sendToOffice(window, data, office);
        return {};
    }
    SendDataReport report;
    report.line = [window](const QString& text) { window->addLine(text); };
    report.enableOk = [window](bool enabled) { window->Button1->setEnabled(enabled); };
    report.busy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    report.hooks.processEvents = ui::keepPainting;
    {
        // The gate lives only for this block. While the synchronous run closes and reopens the
        // database, every window except the status window takes no input.
        const InputGate gate(window);
        window->setRunning(true);
        // A failure is already a line in the window, which is where the user reads it.
        sendData(data, report).swallow();
        window->setRunning(false);
    }
    return {};
}

} // namespace senddata

#include "senddata/SendDataCommand.h"

#include "senddata/SendDataRun.h"
#include "senddata/TSendStatusFrm.h"
#include "ui/InputGate.h"

#include <QApplication>
#include <QPushButton>

namespace senddata {

ui::CommandResult sendData(QWidget* owner, TDataForm& data) {
    auto* window = new TSendStatusFrm(owner);
    window->show();
    SendDataReport report;
    report.line = [window](const QString& text) { window->addLine(text); };
    report.enableOk = [window](bool enabled) { window->Button1->setEnabled(enabled); };
    report.busy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    report.hooks.processEvents = [] { QApplication::processEvents(); };
    {
        const InputGate gate(window);
        window->setRunning(true);
        // A failure is already a line in the window, which is where the user reads it.
        sendData(data, report).swallow();
        window->setRunning(false);
    }
    return {};
}

} // namespace senddata

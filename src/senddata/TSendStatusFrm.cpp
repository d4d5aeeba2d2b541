/*
 * Status window for a send. A read-only text box collects lines through addLine, and the OK button
 * closes the window. Because of WA_DeleteOnClose the window deletes itself when closed. While
 * m_running is set, both closeEvent and reject refuse to close it, so a run can keep writing lines
 * to it.
 */
#include "senddata/TSendStatusFrm.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TSendStatusFrm::TSendStatusFrm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("SendStatusFrm"));
    setWindowTitle(QStringLiteral("Status"));
    setAttribute(Qt::WA_DeleteOnClose);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Status:"), this), "GroupBox1");
    Memo1 = named(new QPlainTextEdit(GroupBox1), "Memo1");
    Memo1->setReadOnly(true);
    auto* frame = new QVBoxLayout(GroupBox1);
    frame->addWidget(Memo1);
    Button1 = named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(rightAlignedRow({Button1}));
    // Fixed at 360 by 260, which matches the fixed-size hint in the dialog flags.
    setFixedSize(360, 260);
    ui::applyDialogRules(this, Button1);
}

void TSendStatusFrm::showEvent(QShowEvent* event) {
    // Centred on the screen with its frame, which is known once the window exists.
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
    QDialog::showEvent(event);
}

void TSendStatusFrm::addLine(const QString& text) {
    Memo1->appendPlainText(text);
}

void TSendStatusFrm::closeEvent(QCloseEvent* event) {
    // Ignoring the close keeps the window, and its deletion on close, from happening while a run,
    // such as an OfficeSend created with this window, still writes lines to it.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TSendStatusFrm::reject() {
    // Escape closes the window like "OK", and not while a run writes to it.
    if (!m_running)
        QDialog::reject();
}

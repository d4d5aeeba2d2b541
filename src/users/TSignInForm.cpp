/*
 * Collects a name and a password and passes them to the Attempt callback, which the caller binds
 * to a sign-in or a user switch. A success closes the dialog. A refusal is shown at once, or, when
 * the answer carries a delay, only after a single-shot timer; during that wait setWaiting disables
 * everything but Cancel. answerRefusal points each refusal at the password field with
 * FormProblem::Fix::Clear.
 */
#include "users/TSignInForm.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TSignInForm::TSignInForm(const QString& caption, Attempt attempt, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowCloseButtonHint),
      m_attempt(std::move(attempt)) {
    setObjectName(QStringLiteral("TSignInForm"));
    setWindowTitle(caption);
    edtUserName = named(new QLineEdit(this), "edtUserName");
    edtUserName->setMaxLength(users::kMaximumNameLength);
    edtPassword = named(new QLineEdit(this), "edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    lblWaiting = named(new QLabel(this), "lblWaiting");

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("User name:"), edtUserName);
    fields->addRow(QStringLiteral("Password:"), edtPassword);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblWaiting);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn, QStringLiteral("Sign in")));
    setMinimumWidth(320);

    connect(OKBtn, &QPushButton::clicked, this, &TSignInForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
    edtUserName->setFocus();
}

void TSignInForm::OKBtnClick() {
    // Only an empty or blank name is caught here; an empty password is still passed to the
    // attempt.
    if (edtUserName->text().trimmed().isEmpty()) {
        ui::showProblem(this, {QStringLiteral("Type your user name."), edtUserName->objectName(),
                               FormProblem::Fix::Keep, false});
        return;
    }
    // The attempt runs synchronously and checking a password can take a moment, so the wait cursor
    // shows the window is busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const users::SignInAnswer answer = m_attempt(edtUserName->text(), edtPassword->text());
    QApplication::restoreOverrideCursor();
    if (answer.status.ok()) {
        edtPassword->clear();
        accept();
        return;
    }
    // A zero delay comes back before the fifth wrong password in a row, and with database or
    // journal errors. In those cases the message is shown straight away.
    if (answer.delay.count() == 0) {
        answerRefusal(answer.status.message());
        return;
    }
    // The answer waits; the window paints, and Cancel still ends it.
    setWaiting(true);
    // The message is captured by value because answer no longer exists when the timer fires.
    // `this` is the timer's context, so the lambda is not called once the dialog object is
    // destroyed.
    QTimer::singleShot(answer.delay, this, [this, message = answer.status.message()] {
        setWaiting(false);
        answerRefusal(message);
    });
}

void TSignInForm::answerRefusal(const QString& message) {
    ui::showProblem(this, {message, edtPassword->objectName(), FormProblem::Fix::Clear, true});
}

void TSignInForm::setWaiting(bool waiting) {
    lblWaiting->setText(waiting ? QStringLiteral("Checking...") : QString());
    for (QWidget* field : {static_cast<QWidget*>(edtUserName), static_cast<QWidget*>(edtPassword),
                           static_cast<QWidget*>(OKBtn)})
        field->setEnabled(!waiting);
    // Focus moves to Cancel because the field that had it has just been disabled.
    if (waiting)
        CancelBtn->setFocus();
}

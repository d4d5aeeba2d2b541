/*
 * One dialog serves two cases, chosen by the constructor. The own-password case leaves m_userName
 * empty; a chief engineer's reset stores the target user's name. build lays out the same three
 * fields for both and hides the present-password field for a reset. OKBtnClick first checks the
 * new password locally with newPasswordProblem, then hands it to the session, which makes its own
 * refusals.
 */
#include "users/TPasswordFrm.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "users/Session.h"
#include "users/UserFormCheck.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordFrm::TPasswordFrm(users::Session& session, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_session(session) {
    setWindowTitle(QStringLiteral("Change my password"));
    // Focus is set after build, because build creates the fields.
    build(true);
    edtPresent->setFocus();
}

TPasswordFrm::TPasswordFrm(users::Session& session, const QString& userName, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_session(session), m_userName(userName) {
    setWindowTitle(QStringLiteral("Reset the password of %1").arg(userName));
    build(false);
    edtPassword->setFocus();
}

void TPasswordFrm::build(bool own) {
    edtPresent = named(new QLineEdit(this), "edtPresent");
    edtPassword = named(new QLineEdit(this), "edtPassword");
    edtRepeated = named(new QLineEdit(this), "edtRepeated");
    auto* fields = new QFormLayout;
    if (own)
        fields->addRow(QStringLiteral("Present password:"), edtPresent);
    else
        edtPresent->hide();
    fields->addRow(QStringLiteral("New password:"), edtPassword);
    fields->addRow(QStringLiteral("New password again:"), edtRepeated);
    for (QLineEdit* field : {edtPresent, edtPassword, edtRepeated})
        field->setEchoMode(QLineEdit::Password);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));
    setMinimumWidth(340);
    connect(OKBtn, &QPushButton::clicked, this, &TPasswordFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

void TPasswordFrm::OKBtnClick() {
    if (const std::optional<FormProblem> problem =
            users::newPasswordProblem(edtPassword->text(), edtRepeated->text())) {
        ui::showProblem(this, *problem);
        return;
    }
    // An empty m_userName selects the own-password path, so the reset constructor relies on being
    // given a non-empty name.
    const bool own = m_userName.isEmpty();
    const Status done = own ? m_session.changeOwnPassword(edtPresent->text(), edtPassword->text())
                            : m_session.resetPassword(m_userName, edtPassword->text());
    if (!done) {
        // A wrong present password is typed again; any other refusal leaves the fields.
        ui::showProblem(this,
                        {done.message(), own ? edtPresent->objectName() : edtPassword->objectName(),
                         own ? FormProblem::Fix::Clear : FormProblem::Fix::Keep, true});
        return;
    }
    // The typed passwords are cleared before the dialog closes.
    for (QLineEdit* field : {edtPresent, edtPassword, edtRepeated})
        field->clear();
    accept();
}

/*
 * Adds a user or changes a user's role, depending on which constructor built the dialog; m_adding
 * carries that choice into OKBtnClick. Adding checks the entry against the users already read,
 * using newUserProblem, and writes it through the store. When the list was empty, the dialog then
 * signs the new chief engineer in through the session. A role change writes straight to the store
 * but refuses the signed-in user's own role.
 */
#include "users/TUserFrm.h"

#include "data/TDataForm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"
#include "users/Session.h"
#include "users/UserFormCheck.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using users::Role;

namespace {
// Same order as the items that build adds to the combo, so chosenRole can index this array with
// the combo's current index.
constexpr Role kRoles[] = {Role::ChiefEngineer, Role::Engineer, Role::Viewer};
}

TUserFrm::TUserFrm(TDataForm& data, users::Session& session, const QList<users::User>& existing,
                   QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_session(session), m_existing(existing),
      m_adding(true) {
    setWindowTitle(QStringLiteral("Add user"));
    build(QStringLiteral("Add"), true);
    // Index 0 is chief engineer, used for the first user. Every later user starts as engineer,
    // index 1.
    cmbRole->setCurrentIndex(existing.isEmpty() ? 0 : 1);
    // The first user is the chief engineer: there is no choice to make.
    cmbRole->setEnabled(!existing.isEmpty());
    edtUserName->setFocus();
}

TUserFrm::TUserFrm(TDataForm& data, users::Session& session, const users::User& user,
                   QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_session(session), m_adding(false) {
    setWindowTitle(QStringLiteral("Change role"));
    build(QStringLiteral("OK"), false);
    edtUserName->setText(user.name);
    edtUserName->setReadOnly(true);
    // findText matches the exact role name that build added, so the user's present role is
    // preselected.
    cmbRole->setCurrentIndex(cmbRole->findText(users::roleName(user.role)));
    cmbRole->setFocus();
}

void TUserFrm::build(const QString& okText, bool withPassword) {
    edtUserName = named(new QLineEdit(this), "edtUserName");
    cmbRole = named(new QComboBox(this), "cmbRole");
    for (Role role : kRoles)
        cmbRole->addItem(users::roleName(role));
    edtPassword = named(new QLineEdit(this), "edtPassword");
    edtRepeated = named(new QLineEdit(this), "edtRepeated");
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("User name:"), edtUserName);
    fields->addRow(QStringLiteral("Role:"), cmbRole);
    if (withPassword) {
        fields->addRow(QStringLiteral("Password:"), edtPassword);
        fields->addRow(QStringLiteral("Password again:"), edtRepeated);
    }
    for (QLineEdit* field : {edtPassword, edtRepeated}) {
        field->setEchoMode(QLineEdit::Password);
        // The password fields exist in both modes but are hidden for a role change, where their
        // text stays empty and unused.
        field->setVisible(withPassword);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn, okText));
    setMinimumWidth(340);
    connect(OKBtn, &QPushButton::clicked, this, &TUserFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, OKBtn);
}

Role TUserFrm::chosenRole() const {
    // qMax turns the index -1, which QComboBox reports when it has no current item, into 0.
    return kRoles[qMax(0, cmbRole->currentIndex())];
}

void TUserFrm::OKBtnClick() {
    // Only an addition is checked here; a role change has no typed text beyond the read-only name.
    if (m_adding) {
        const users::NewUser entry{edtUserName->text(), chosenRole(), edtPassword->text(),
                                   edtRepeated->text()};
        if (const std::optional<FormProblem> problem = users::newUserProblem(entry, m_existing)) {
            ui::showProblem(this, *problem);
            return;
        }
    }
    const Status done = m_adding ? addUser() : changeRole();
    if (!done) {
        // The store's refusal is pointed at the name field when adding and at the role combo when
        // changing a role. What was typed is kept in both cases.
        ui::showProblem(this, {done.message(),
                               m_adding ? edtUserName->objectName() : cmbRole->objectName(),
                               FormProblem::Fix::Keep, true});
        return;
    }
    accept();
}

Status TUserFrm::addUser() {
    const QString name = edtUserName->text();
    const QString password = edtPassword->text();
    if (Status added = users::addUser(m_data.db(), name, chosenRole(), password); !added)
        return added;
    // The fields are cleared only after the store has accepted the user, so a refusal leaves them
    // filled for another try.
    edtPassword->clear();
    edtRepeated->clear();
    // Whoever makes the first user becomes that chief engineer: the register is protected
    // from now on, and what follows carries the name.
    if (m_existing.isEmpty())
        return m_session.signIn(name, password).status;
    return Status::success();
}

Status TUserFrm::changeRole() {
    // Compared with the name shown in the read-only field, which came from the stored user.
    if (m_session.user() && m_session.user()->name == edtUserName->text())
        return Status::failure(QStringLiteral("Another chief engineer changes your own role."));
    return users::changeRole(m_data.db(), edtUserName->text(), chosenRole());
}

/*
 * Lists the register's users with their roles and opens the dialogs that change them. After each
 * change, fill reads the users table again into m_users, rebuilds the keyed list and reselects a
 * row. enableButtons then sets each button from the selection and the session. selectedUser looks
 * up the selected row's key in m_users, so the list and m_users must be filled together. Removal
 * goes straight to the store from here; additions, role changes and passwords go through TUserFrm,
 * TPasswordFrm and users::changeOwnPassword.
 */
#include "users/TUsersForm.h"

#include "data/CaseFold.h"
#include "data/TDataForm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"
#include "users/Session.h"
#include "users/TPasswordFrm.h"
#include "users/TUserFrm.h"
#include "users/UserCommands.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TUsersForm::TUsersForm(TDataForm& data, users::Session& session, QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowCloseButtonHint), m_data(data),
      m_session(session) {
    setObjectName(QStringLiteral("TUsersForm"));
    setWindowTitle(QStringLiteral("Users"));
    lstUsers =
        ui::makeKeyedList(this, QStringLiteral("lstUsers"), {{"User name", 200}, {"Role", 0}});
    ui::keepReturnIn(lstUsers);
    const auto button = [this](const char* name, const char* text) {
        return named(new QPushButton(QLatin1String(text), this), name);
    };
    btnAddUser = button("btnAddUser", "Add user..");
    btnChangeRole = button("btnChangeRole", "Change role..");
    btnRemoveUser = button("btnRemoveUser", "Remove..");
    btnResetPassword = button("btnResetPassword", "Reset password..");
    btnChangePassword = button("btnChangePassword", "Change my password..");
    CloseBtn = button("CloseBtn", "Close window");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b :
         {btnAddUser, btnChangeRole, btnRemoveUser, btnResetPassword, btnChangePassword})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstUsers, 1);
    layout->addLayout(buttons);
    resize(520, 300);

    connect(btnAddUser, &QPushButton::clicked, this, &TUsersForm::addUserClick);
    connect(btnChangeRole, &QPushButton::clicked, this, &TUsersForm::changeRoleClick);
    connect(btnRemoveUser, &QPushButton::clicked, this, &TUsersForm::removeUserClick);
    connect(btnResetPassword, &QPushButton::clicked, this, &TUsersForm::resetPasswordClick);
    connect(btnChangePassword, &QPushButton::clicked, this, &TUsersForm::changePasswordClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Buttons follow the selection; fill calls enableButtons too, since refilling may leave no
    // selection.
    connect(lstUsers, &QTreeWidget::itemSelectionChanged, this, &TUsersForm::enableButtons);
    ui::applyDialogRules(this, nullptr);
    fill();
}

void TUsersForm::fill(const QString& name) {
    const Result<QList<users::User>> read = users::readUsers(m_data.db());
    // A failed read leaves an empty list. The error is shown only after the list is filled and the
    // buttons are set.
    m_users = read ? *read : QList<users::User>();
    QList<ui::KeyedRow> rows;
    for (const users::User& user : std::as_const(m_users))
        rows.append({user.name, {user.name, users::roleName(user.role)}});
    ui::fillKeyedList(lstUsers, rows);
    if (!name.isEmpty())
        ui::selectKey(lstUsers, name);
    else
        ui::selectRow(lstUsers, 0);
    enableButtons();
    if (!read)
        ui::error(this, read.message());
}

void TUsersForm::enableButtons() {
    const std::optional<users::User> user = selectedUser();
    btnChangeRole->setEnabled(user.has_value());
    btnRemoveUser->setEnabled(user.has_value());
    // Reset is offered only for another user, since one's own password is changed with the present
    // one.
    btnResetPassword->setEnabled(user && !isSignedIn(*user));
    // Changing one's own password needs someone signed in, so it stays off on a register without
    // users.
    btnChangePassword->setEnabled(m_session.user().has_value());
}

std::optional<users::User> TUsersForm::selectedUser() const {
    const std::optional<QString> name = ui::selectedKey(lstUsers);
    for (const users::User& user : m_users) {
        // An exact match, since the key is the stored name itself.
        if (name && user.name == *name)
            return user;
    }
    return std::nullopt;
}

bool TUsersForm::isSignedIn(const users::User& user) const {
    // Case-folded, so a stored name that differs from the session's only in letter case still
    // counts as the signed-in user.
    return m_session.user() && foldCase(m_session.user()->name) == foldCase(user.name);
}

void TUsersForm::addUserClick() {
    TUserFrm form(m_data, m_session, m_users, this);
    if (form.exec() == QDialog::Accepted)
        fill(form.edtUserName->text());
}

void TUsersForm::changeRoleClick() {
    const std::optional<users::User> user = selectedUser();
    if (!user)
        return;
    TUserFrm form(m_data, m_session, *user, this);
    if (form.exec() == QDialog::Accepted)
        fill(user->name);
}

void TUsersForm::removeUserClick() {
    const std::optional<users::User> user = selectedUser();
    if (!user)
        return;
    // The signed-in user is refused before the question is asked, using the same case-folded
    // comparison as the reset button.
    if (isSignedIn(*user)) {
        ui::information(this, QStringLiteral("You cannot remove yourself while signed in."));
        return;
    }
    if (!ui::question(this, QStringLiteral("Remove the user \"%1\"? The change log keeps the name "
                                           "with what was done.")
                                .arg(user->name)))
        return;
    // A failed removal is reported, but the list is read again either way, so it shows what the
    // table holds.
    if (Status removed = users::removeUser(m_data.db(), user->name); !removed)
        ui::error(this, removed.message());
    fill();
    lstUsers->setFocus();
}

void TUsersForm::resetPasswordClick() {
    if (const std::optional<users::User> user = selectedUser()) {
        TPasswordFrm form(m_session, user->name, this);
        // The note appears only when the dialog was accepted, which TPasswordFrm does only after
        // the session has set the password.
        if (form.exec() == QDialog::Accepted)
            ui::information(this, QStringLiteral("The password of %1 is set.").arg(user->name));
    }
}

void TUsersForm::changePasswordClick() {
    // Roles and names do not change here, so the list is not read again afterwards.
    users::changeOwnPassword(this, m_session);
}

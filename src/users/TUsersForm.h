#pragma once

#include "users/UserStore.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTreeWidget;
class TDataForm;

namespace users {
class Session;
}

// The users of the register with their roles: add one, give one another role, remove one,
// reset another's password, change one's own. Reached by whoever may manage users, or by
// anyone while the register has none (to make the first, a chief engineer).
class TUsersForm : public QDialog {
    Q_OBJECT

public:
    TUsersForm(TDataForm& data, users::Session& session, QWidget* parent = nullptr);

    QTreeWidget* lstUsers;
    QPushButton* btnAddUser;
    QPushButton* btnChangeRole;
    QPushButton* btnRemoveUser;
    QPushButton* btnResetPassword;
    QPushButton* btnChangePassword;
    QPushButton* CloseBtn;

private:
    // Reads the users again and selects `name` (or the first); a failed read is shown.
    void fill(const QString& name = {});
    void enableButtons();
    // The selected user; nothing without a selection.
    std::optional<users::User> selectedUser() const;
    bool isSignedIn(const users::User& user) const;
    void addUserClick();
    void changeRoleClick();
    void removeUserClick();
    void resetPasswordClick();
    void changePasswordClick();

    TDataForm& m_data;
    users::Session& m_session;
    QList<users::User> m_users;
};

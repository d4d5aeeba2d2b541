#pragma once

#include "users/UserStore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDataForm;

namespace users {
class Session;
}

// Adds a user (name, role, password typed twice), or gives a user another role. The first
// user of a register is a chief engineer and is signed in at once.
class TUserFrm : public QDialog {
    Q_OBJECT

public:
    // A new user among `existing`.
    TUserFrm(TDataForm& data, users::Session& session, const QList<users::User>& existing,
             QWidget* parent = nullptr);
    // Another role for `user`.
    TUserFrm(TDataForm& data, users::Session& session, const users::User& user,
             QWidget* parent = nullptr);

    QLineEdit* edtUserName;
    QComboBox* cmbRole;
    QLineEdit* edtPassword;
    QLineEdit* edtRepeated;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void build(const QString& okText, bool withPassword);
    users::Role chosenRole() const;
    void OKBtnClick();
    Status addUser();
    Status changeRole();

    TDataForm& m_data;
    users::Session& m_session;
    QList<users::User> m_existing;
    bool m_adding;
};

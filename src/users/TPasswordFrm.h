#pragma once

#include "data/Status.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace users {
class Session;
}

// A new password, typed twice: the signed-in user's own after the present one, or, by a
// chief engineer, another user's.
class TPasswordFrm : public QDialog {
    Q_OBJECT

public:
    // The signed-in user's own password.
    TPasswordFrm(users::Session& session, QWidget* parent = nullptr);
    // Another user's password, set by a chief engineer.
    TPasswordFrm(users::Session& session, const QString& userName, QWidget* parent = nullptr);

    QLineEdit* edtPresent;
    QLineEdit* edtPassword;
    QLineEdit* edtRepeated;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void build(bool own);
    void OKBtnClick();

    users::Session& m_session;
    QString m_userName; // empty: the signed-in user's own
};

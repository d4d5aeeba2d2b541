#pragma once

#include "users/Session.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a user name and password, and signs in (at start) or switches user with them.
// A refusal is shown after the wait the session asks for, while the window keeps
// painting and only Cancel can be pressed; then the password is typed again.
class TSignInForm : public QDialog {
    Q_OBJECT

public:
    using Attempt =
        std::function<users::SignInAnswer(const QString& name, const QString& password)>;
    TSignInForm(const QString& caption, Attempt attempt, QWidget* parent = nullptr);

    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QLabel* lblWaiting;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();
    void answerRefusal(const QString& message);
    void setWaiting(bool waiting);

    Attempt m_attempt;
};

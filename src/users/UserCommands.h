#pragma once

class QWidget;
class TDataForm;

// The users' commands as the main window and start-up run them.
namespace users {

class Session;

// The sign-in before the main window; false when the user cancelled.
bool signInAtStart(Session& session);
// Signs in as another user; false (the signed-in user stays) when cancelled.
bool switchUser(QWidget* parent, Session& session);
// The users window; the first user made there is signed in.
void showUsers(QWidget* parent, TDataForm& data, Session& session);
// The signed-in user's own password.
void changeOwnPassword(QWidget* parent, Session& session);

} // namespace users

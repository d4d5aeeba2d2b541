#pragma once

class QWidget;
class TDataForm;
class TSendStatusFrm;

namespace senddata {

// The main window's "Send data": a new status window owned by `owner`, centred and not
// modal, shows the run's steps. While the run works (the database is closed for part of
// it) no other window takes a command, but all keep painting. Answers the status window,
// which stays open until the user closes it.
TSendStatusFrm* sendData(QWidget* owner, TDataForm& data);

} // namespace senddata

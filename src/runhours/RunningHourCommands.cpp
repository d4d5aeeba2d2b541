/*
 * Opens the counter list dialog modally and returns an empty command result once it closes.
 */
#include "runhours/RunningHourCommands.h"

#include "runhours/TGangTHovedListe.h"

namespace runhours {

ui::CommandResult showRunningHourList(QWidget* parent, TDataForm& data) {
    TGangTHovedListe list(data, parent);
    list.exec();
    return {};
}

} // namespace runhours

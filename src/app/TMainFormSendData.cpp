/*
 * Runs the send-data command and hands its answer to apply.
 */
#include "app/TMainForm.h"
#include "senddata/SendDataCommand.h"

void TMainForm::SpeedButton6Click() {
    apply(senddata::sendData(this, m_data));
}

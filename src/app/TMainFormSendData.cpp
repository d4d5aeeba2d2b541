#include "app/TMainForm.h"
#include "senddata/SendDataCommand.h"

void TMainForm::SpeedButton6Click() {
    // The database is read again from the same file afterwards: nothing shown changes.
    senddata::sendData(this, m_data);
}

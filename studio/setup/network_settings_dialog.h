// Ethernet Settings: the panel's address, mask, gateway, download port and address mode, sent to
// it over the PC link's serial port.
#pragma once

#include "platform/os/clock.h"
#include "platform/os/prompts.h"
#include "studio/setup/transfer_dialog.h"

class QWidget;

namespace orvek::setup {

void ShowNetprefsDlg(QWidget* parent, os::Prompts& prompts, os::Clock& clock, TransferPorts& ports,
                     int portIndex);

}  // namespace orvek::setup

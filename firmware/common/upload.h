// Sends the application, and when the PC asks for them the logged data, back over the serial
// port on which the PC asked for an upload.
#pragma once

#include "formats/hand_over.h"

namespace orvek::firmware {

/// Returns when the PC ends the upload. After 10 s without a byte from the PC the panel restarts
/// through the boot loader.
void Upload_Application(formats::HandOverPort port);

}  // namespace orvek::firmware

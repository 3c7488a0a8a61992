// The transfers over Ethernet: a sheet with the download page or the upload page, on which the
// user gives the panel's address and port, picks what to transfer and runs it as often as wanted.
#pragma once

#include <cstdint>

#include "platform/os/clock.h"
#include "platform/os/prompts.h"
#include "studio/transfer/ethernet_steps.h"

class QWidget;

namespace orvek::setup {

enum class EthernetMode { Upload = 0, Download = 1 };

/// Runs the sheet until the user closes it. Returns, for an upload, whether the last upload run in
/// the sheet completed; 0 for a download. `memory` keeps the address and the download choice for
/// the next call.
std::uint8_t ShowCommDialog(QWidget* parent, os::Prompts& prompts, os::Clock& clock,
                            transfer::EthernetMemory& memory, EthernetMode mode,
                            const transfer::EthernetFiles& files, std::uint16_t product,
                            bool loggerDefined);

}  // namespace orvek::setup

// The task lists of the application and of its screens, each entry through the task interpreter:
// the power-on list once, the global list and the current screen's while-showing list on every
// pass, and a screen's before-showing and after-hiding lists when the screen changes.
#pragma once

#include <cstdint>

#include "formats/screen_record.h"

namespace orvek::firmware {

/// Once, at start-up.
void PowerOnTask();

/// Every pass. A task that changes the screen ends the list.
void GlobleTask();

/// Before the screen is first drawn; unless the screen says otherwise it waits up to 5 seconds
/// for the PLC ports to read its blocks. A screen entered right after its password runs nothing.
void BeforeShowingTask(std::uint16_t screen);

/// Every pass, for the screen shown. A delay task holds the entries after it until its period has
/// passed again; a wait task holds them while its condition holds.
void WhileShowingTask(const formats::ScreenRecord& screen);

/// When the screen is left, unless the password screen is up.
void AfterHidingTask(std::uint16_t screen);

}  // namespace orvek::firmware

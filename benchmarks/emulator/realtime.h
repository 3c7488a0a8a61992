#pragma once

namespace orvek::emulator {

/// Panel seconds a wall second on the 800 × 600 board, with the processor always busy.
double PanelSecondsAWallSecond();

}  // namespace orvek::emulator

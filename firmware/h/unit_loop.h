// The steps that the main loops of the linked h140 image and of the firmware objects share.
#pragma once

#include <cstdint>

#include "firmware/common/ladder.h"
#include "firmware/common/plc_comm.h"
#include "formats/ladder_memory_map.h"

extern "C" {
extern unsigned char ModelTuk, AnaModel;
void InitTotaliser();
void InitHiSpeedCntrs();
void HSPWM_Init();
void CheckReset();
void CalculateRate();
void CALIBRATION();
}

namespace orvek::firmware::boardh {

/// The ladder image, at its area's start.
LadderEntry LadderAt(std::uint32_t address);
/// One command to the ladder image, once it has been found.
void RunLadder(formats::ExecuteLogicCommand command);
/// System register byte 7 mirrors whether each port's PLCs answer: bit 6 port 1, bit 7 port 2.
void PlcStatusBits();
/// The inputs into the ladder's input coils, the counters' resets and rates, the output coils
/// onto the outputs; nothing for a product without digital I/O blocks.
void DigitalIo();
/// The inputs into the ladder's input coils, where the board has an input table.
void ReadInputs();
/// The ladder's output coils onto the outputs.
void UpdateOutputs();
/// The part of a pass that both main loops share: the digital I/O, the function blocks, with the
/// analog calibration while both `calibrationCoils` are on, and the ports' ASCII, broadcast and
/// Modbus slave services.
void RunBlocksAndPortServices(const unsigned (&calibrationCoils)[2]);
/// Once the application is there: the cache on; the digital I/O, totaliser and counters of a
/// product that has them, and its analog inputs; the board's hardware description, the ports'
/// protocols and tag tables, and the alarm table. Gives the ports whose engine is a master.
PlcStart StartApplicationTables();

}  // namespace orvek::firmware::boardh

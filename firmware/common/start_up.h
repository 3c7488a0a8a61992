// The steps of start-up that every panel line takes alike, between its board's set-up and its
// main loop.
#pragma once

namespace orvek::firmware {

/// "Reading setup information...", then a dead end when the application or the fonts are missing,
/// or the application is made for the other orientation; else "done !" for 200 ms.
void CheckApplication();

/// The runtime's tables, from the application: the ports' tables, the alarms and their history,
/// the logger.
void MemInitialization();

/// The PLC start: the check screen while any port starts as master, the drivers' start, then
/// each master port's result with its nodes.
void StartPlcCommunication();

}  // namespace orvek::firmware

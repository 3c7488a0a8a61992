// The printing of logged data: a task starts a group's printout on a printer port, and the main
// loop prints its next line on every pass until it ends.
#include <cstdint>

#include "firmware/common/event_logger.h"
#include "firmware/common/logged_printout.h"

extern "C" {

unsigned char PrintStatus[10] = {};
unsigned char StopPrinting = 0;
unsigned char LogPrint1 = 0;
unsigned char LogPrint2 = 0;

void PrintLogData(std::uint8_t group, std::uint8_t port) {
  using namespace orvek::firmware;
  if (printout::JobGroup() == 0 && !printout::Start(group, port)) return;
  StopPrinting = 0;
  (void)printout::PrintNextLine();
}

void StopLogDataPrinting(std::uint8_t group) { orvek::firmware::printout::Stop(group); }
}

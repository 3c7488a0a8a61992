// The units keep no logged data: printing it does nothing.
#include <cstdint>

extern "C" {
void PrintLogData(std::uint8_t, std::uint8_t) {}
void StopLogDataPrinting(std::uint8_t) {}
}

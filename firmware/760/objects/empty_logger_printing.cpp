// Stands in for the printing of logged data in a build whose logger prints nothing.
#include <cstdint>

extern "C" void PrintLogData(std::uint8_t, std::uint8_t) {}

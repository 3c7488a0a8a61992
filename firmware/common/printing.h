// Printing a screen on a serial printer: the characters that the screen drew, row by row.
#pragma once

#include <cstdint>
#include <span>

namespace orvek::firmware {

/// What the screen drew, one character a cell of the print map: rows of `ThisBuild().printBuffer`
/// columns. Each screen starts with spaces.
std::span<std::uint8_t> PrintBuff();
void ClearPrintBuff();

/// 1 while either port prints the screen; a port that prints runs at the printer's own rate.
extern volatile std::uint8_t Print;
/// 1 while port 1 or 2 prints.
extern volatile std::uint8_t PrintingData[2];

/// Prints the current screen's characters on port 1 or 2 with the application's printer
/// settings, and then gives the port back to the PC link.
void Printing(int port);

// For other printouts, which send their own lines on a port that the application gave a printer.

/// Whether the application's port 1 or 2 drives a printer.
bool IsPrinterPort(int port);
/// Opens the port with the application's printer settings.
void OpenPrinterPort(int port);
/// Sends one character, as fast as the line takes it: a line of a printout is short, and the
/// main loop goes on between two.
void PrintCharacter(int port, std::uint8_t character);
/// Ends a line as the printer's settings ask.
void PrintLineEnd(int port);

}  // namespace orvek::firmware

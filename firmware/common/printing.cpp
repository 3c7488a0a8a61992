/*
 * Sends the print map over a serial port, one character at a time, and returns only when the last
 * one is out. Printing finds the current screen's record for the row width and character count,
 * opens the port with the printer settings, paces each byte through Send, and hands the port back
 * at the end. Other printouts open the port themselves and use PrintCharacter and PrintLineEnd,
 * which leave out the pacing delay.
 */
#include "firmware/common/printing.h"

#include <algorithm>

#include "firmware/common/application_area.h"
#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/line_limits.h"
#include "firmware/common/variant.h"
#include "formats/screen_record.h"

namespace orvek::firmware {

volatile std::uint8_t Print = 0;
volatile std::uint8_t PrintingData[2] = {};

namespace {

constexpr unsigned kScreenRegister = 5;
constexpr std::uint8_t kStoredZero = 0xFE;
constexpr std::uint8_t kCarriageReturn = 0x0D, kLineFeed = 0x0A;

/// A printer takes characters as fast as this, with no flow control.
void CallPrintDelay() {
  if constexpr (kLineLimits.tickPacedPrinting) {
    board::WaitPrintPace();
  } else {
    // The empty asm statement keeps the compiler from removing the loop, whose 250,000 turns are
    // the delay.
    for (int i = 0; i < 500 * 500; ++i) asm volatile("");
  }
}

void Send(int port, std::uint8_t byte) {
  board::SendAndDrain(port, byte);
  CallPrintDelay();
}

// Code 1 sends a carriage return, 2 a line feed, 3 both in that order, and any other value
// nothing.
void SendLineEnd(int port, std::uint8_t code) {
  if (code == 1 || code == 3) Send(port, kCarriageReturn);
  if (code == 2 || code == 3) Send(port, kLineFeed);
}

/// The current screen's record, or none.
const formats::ScreenRecord* CurrentScreen() {
  const formats::ApplicationHeader& header = ApplicationHeader();
  const std::uint32_t start = header.SectionOffset(formats::Section::Screens);
  const std::uint32_t end = start + header.SectionLength(formats::Section::Screens);
  const std::uint16_t number = SystemRegister(kScreenRegister);
  // Each record starts with its length, followed by the screen number at offset 4. The bound makes
  // sure that a whole ScreenRecord fits in the section before it is read.
  for (std::uint32_t at = start; at + sizeof(formats::ScreenRecord) <= end;) {
    const std::uint32_t length = ReadFourBytes(at);
    if (ReadTwoBytes(at + 4) == number) {
      return &formats::RecordAt<formats::ScreenRecord>(
          board::Flash(ThisBuild().flash->application.start) + at);
    }
    if (length == 0) break;
    // The length does not count its own four bytes: a record at 100 with length 60 is followed by
    // one at 164.
    at += length + 4;
  }
  return nullptr;
}

const formats::PrinterSettings& SettingsOf(int port) {
  const formats::UnitSettingsBlock& unit = ApplicationHeader().unit;
  return port == 2 ? unit.printer2 : unit.printer1;
}

}  // namespace

bool IsPrinterPort(int port) {
  const formats::UnitSettingsBlock& unit = ApplicationHeader().unit;
  return (port == 2 ? unit.port2Function : unit.port1Function) == formats::PortFunction::Printer;
}

void OpenPrinterPort(int port) {
  const formats::PrinterSettings& settings = SettingsOf(port);
  board::OpenPort(port,
                  {.baudCode = settings.baudRate,
                   .parity = settings.parity,
                   .eightBits = settings.dataBits != 0,
                   .twoStopBits = false},
                  true);
}

void PrintCharacter(int port, std::uint8_t character) {
  board::ToggleWdi();
  board::SendAndDrain(port, character);
}

void PrintLineEnd(int port) {
  const std::uint8_t code = SettingsOf(port).lineEnd;
  if (code == 1 || code == 3) PrintCharacter(port, kCarriageReturn);
  if (code == 2 || code == 3) PrintCharacter(port, kLineFeed);
}

std::span<std::uint8_t> PrintBuff() {
  const raster::Size size = ThisBuild().printBuffer;
  const std::span<std::uint8_t> memory = board::PrintMemory();
  // Never past what the board gives, whatever the build's rows and columns.
  return memory.first(std::min(memory.size(), static_cast<std::size_t>(size.width * size.height)));
}

void ClearPrintBuff() { std::ranges::fill(PrintBuff(), ' '); }

void Printing(int port) {
  const formats::PrinterSettings& settings = SettingsOf(port);
  const std::uint8_t perLine = settings.columns;
  // Indexed by port - 1, so the port must be 1 or 2. The flag is cleared only after the port is
  // back with the PC link.
  PrintingData[port - 1] = 1;
  // Without a record of the current screen there is nothing to print.
  if (const formats::ScreenRecord* screen = CurrentScreen()) {
    Print = 1;
    OpenPrinterPort(port);
    const int columns = ThisBuild().printBuffer.width;
    // Only the low byte of printColumns counts, and it is capped at the map's width so that a row
    // never runs into the next one.
    const int rowColumns = std::min<int>(screen->printColumns & 0xFF, columns);
    const int total = screen->printCharacters;
    const std::span<const std::uint8_t> buffer = PrintBuff();
    int printed = 0;
    int onLine = 0;
    // The character count ends the printout, even within a row: 50 characters at 20 a row print
    // two rows and 10 cells of the third.
    for (std::size_t row = 0; row * columns < buffer.size() && printed < total; ++row) {
      for (int column = 0; column < rowColumns && printed < total; ++column, ++printed) {
        board::ToggleWdi();
        const std::uint8_t character = buffer[row * columns + column];
        Send(port, character == kStoredZero ? 0 : character);
        // Line ends follow the characters sent, not the rows of the map: with 40 a line and rows
        // of 20, two rows share a printed line. With 0 no line end is sent, and a last line that
        // is not full gets none either.
        if (perLine != 0 && ++onLine == perLine) {
          SendLineEnd(port, settings.lineEnd);
          onLine = 0;
        }
      }
    }
    Print = 0;
  }
  // Reached without a screen record too, when the port was never opened for the printer.
  board::OpenForPcLink(port);
  PrintingData[port - 1] = 0;
}

}  // namespace orvek::firmware

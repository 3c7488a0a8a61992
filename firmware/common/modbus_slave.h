// The panel as a Modbus RTU slave: the map of its memory that a remote master reads and writes,
// and the answers to the master's requests. Requests on the registers kept in the serial EEPROM
// are carried out from the main loop, since the EEPROM is too slow for the receive interrupt.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/modbus_rtu.h"
#include "firmware/common/slave_image.h"

namespace orvek::firmware::modbus {

/// A request on the EEPROM registers, left for the main loop.
struct EepromRequest {
  std::uint8_t function = 0;        ///< 3, 6 or 16.
  std::uint16_t eepromAddress = 0;  ///< Byte address of the first register.
  std::uint16_t registers = 0;
};

struct SlaveOutcome {
  enum Kind : std::uint8_t {
    Ignored,      ///< Not for this panel, or not a frame: no answer, nothing changed.
    Answered,     ///< The answer stands in the buffer: `length` bytes.
    Silent,       ///< A broadcast, carried out and never answered.
    ForMainLoop,  ///< `eeprom` describes the work; `AnswerEepromRequest` builds the answer.
  };
  Kind kind = Ignored;
  std::uint16_t length = 0;
  EepromRequest eeprom;
};

/// The EEPROM registers of the map: register 30000 + k lies at EEPROM byte 2k, low byte first.
inline constexpr std::uint16_t kFirstEepromRegister = 30000;
inline constexpr std::uint16_t kEepromRegisters = 1400;
/// The answer when the EEPROM did not do what a request asked of it.
inline constexpr std::uint8_t kDeviceFailure = 4;

/// Serves the request in `frame[0, length)`, addressed to node `self` or to all, and builds its
/// answer in place: on the panel's memory, or, given the area of a port whose node does not map
/// it, on that area alone, its coils and registers from address 0. `frame` must hold `kMostFrame`
/// bytes.
SlaveOutcome ServeRequest(std::span<std::uint8_t> frame, std::size_t length, std::uint8_t self,
                          const SlaveImage& image = {});

/// The main loop's part of an EEPROM request whose request still stands in `frame`: carries it
/// out, writing no EEPROM page beyond its end, and builds the answer, exception 4 when the EEPROM
/// failed; returns its length.
std::uint16_t AnswerEepromRequest(std::span<std::uint8_t> frame, const EepromRequest& request);

}  // namespace orvek::firmware::modbus

/*
 * Follows the clock and data lines of a two-wire bus and acts on their edges. Lines() finds starts
 * and stops while the clock is high, counts bits on rising edges, and on falling edges passes a
 * whole byte to ByteReceived() or loads the next one to send; Drive() then works out the data
 * line. ByteReceived() walks state_ from device address to memory address to data, and Stop()
 * commits the page.
 */
#include "emulator/devices/eeprom.h"

#include <utility>

#include "formats/board_760.h"

namespace orvek::emulator {

Eeprom::Eeprom(EventQueue& queue, std::uint32_t size, std::uint32_t pageSize)
    : queue_(queue), contents_(size, 0xFF), pageSize_(pageSize) {}

void Eeprom::Reset() {
  state_ = State::Idle;
  acknowledging_ = false;
  pageWrite_.clear();
  Drive();
}

void Eeprom::Drive() {
  if (acknowledging_) {
    pullsLow_ = true;
  } else if (state_ == State::Reading && bit_ < 8) {
    pullsLow_ = !((byte_ >> (7 - bit_)) & 1);
  } else {
    pullsLow_ = false;
  }
}

void Eeprom::Lines(bool clock, bool data) {
  const bool wasClock = clock_, wasData = data_;
  clock_ = clock;
  data_ = data;
  // While the clock is high the device holds what it drives: a report of unchanged lines (another
  // line of the port moved) must not bring the next bit out early.
  if (wasClock && clock) {
    // A repeated start keeps pointer_, so a read can follow an address just written; page bytes
    // still waiting for a stop are not stored.
    if (wasData && !data) {  // start
      state_ = State::DeviceAddress;
      bit_ = 0;
      byte_ = 0;
      acknowledging_ = false;
      Drive();
    } else if (!wasData && data) {  // stop
      Stop();
      Drive();
    }
    return;
  }
  if (state_ == State::Idle) return Drive();
  // The device changes what it drives only while the clock is low.
  if (!wasClock && clock) {
    if (state_ == State::Reading) {
      // The ninth clock belongs to the master, which pulls the line low to ask for another byte.
      if (bit_ == 8) masterAcknowledged_ = !data;
    } else if (bit_ < 8) {
      byte_ = std::uint8_t(byte_ << 1 | (data ? 1 : 0));
    }
    ++bit_;
    return;
  } else if (wasClock && !clock) {
    if (state_ == State::Reading) {
      if (bit_ == 9) {
        if (!masterAcknowledged_) {
          state_ = State::Idle;
        } else {
          byte_ = contents_[pointer_];
          pointer_ = (pointer_ + 1) % std::uint32_t(contents_.size());
          bit_ = 0;
        }
      }
    } else if (bit_ == 8) {
      ByteReceived();
    } else if (bit_ == 9) {
      acknowledging_ = false;
      bit_ = 0;
      byte_ = 0;
      // ByteReceived() has set AddressHigh by now; a read request overrides it once the
      // acknowledge is over.
      if (std::exchange(readAfterAcknowledge_, false)) {
        state_ = State::Reading;
        byte_ = contents_[pointer_];
        pointer_ = (pointer_ + 1) % std::uint32_t(contents_.size());
      }
    }
  }
  Drive();
}

void Eeprom::ByteReceived() {
  const std::uint8_t byte = byte_;
  switch (state_) {
    case State::DeviceAddress:
      // Staying silent during a write cycle lets the firmware poll until the device answers.
      if ((byte & 0xFE) != formats::board760::kEepromAddress || queue_.Now() < busyUntil_) {
        state_ = State::Idle;
        return;
      }
      readAfterAcknowledge_ = byte & 1;
      state_ = State::AddressHigh;
      break;
    case State::AddressHigh:
      pointer_ = std::uint32_t(byte) << 8;
      state_ = State::AddressLow;
      break;
    case State::AddressLow:
      pointer_ = (pointer_ | byte) % std::uint32_t(contents_.size());
      // With 32-byte pages, address 70 gives start 64 and offset 6; after address 95 the next byte
      // goes to 64.
      pageStart_ = pointer_ / pageSize_ * pageSize_;
      pageOffset_ = pointer_ - pageStart_;
      pageWrite_.clear();
      state_ = State::Writing;
      break;
    case State::Writing:
      pageWrite_.emplace_back(pageStart_ + pageOffset_, byte);
      pageOffset_ = (pageOffset_ + 1) % pageSize_;
      break;
    default:
      return;
  }
  acknowledging_ = true;
}

void Eeprom::Stop() {
  // A stop right after the memory address leaves pointer_ set for a later read and starts no write
  // cycle.
  if (state_ == State::Writing && !pageWrite_.empty()) {
    for (const auto& [address, byte] : pageWrite_) contents_[address] = byte;
    busyUntil_ = queue_.Now() + kWriteCycle;
  }
  pageWrite_.clear();
  state_ = State::Idle;
  acknowledging_ = false;
}

}  // namespace orvek::emulator

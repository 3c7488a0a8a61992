#include "firmware/common/modbus_slave.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"

namespace orvek::firmware::modbus {

namespace {

/// `Registers` are kept low byte first, register r at byte 2r, `WireRegisters` high byte first.
enum class Storage : std::uint8_t { Bits, Registers, WireRegisters, Eeprom };

/// A row of the map. The coil areas read as registers pack coil 16r into bit 0 of register r,
/// which is how their bytes lie.
struct Row {
  bool bit;
  std::uint16_t first;
  std::uint16_t count;
  Storage storage;
  bool writable;
  std::uint8_t* (*area)(const SlaveImage& image);
};

template <auto Member>
std::uint8_t* AreaOf(const SlaveImage&) {
  return LadderMemory().*Member;
}

/// A slave of the older model serves its area alone, whose registers lie as they travel.
const Row kImageRows[] = {
    {true, 0, kSlaveImageCoils, Storage::Bits, true,
     [](const SlaveImage& image) { return image.CoilBytes().data(); }},
    {false, 0, kSlaveImageRegisters, Storage::WireRegisters, true,
     [](const SlaveImage& image) { return image.RegisterBytes().data(); }},
};

using M = formats::LadderMemoryMap;
const Row kRows[] = {
    {true, 0, 100, Storage::Bits, false, AreaOf<&M::InputCoil>},
    {true, 10000, 100, Storage::Bits, true, AreaOf<&M::OutputCoil>},
    {true, 20000, 100, Storage::Bits, true, AreaOf<&M::SystemCoil>},
    {true, 30000, 5000, Storage::Bits, true, AreaOf<&M::InternalCoil>},
    {false, 0, 128, Storage::Registers, true, AreaOf<&M::TimerRegister>},
    {false, 10000, 356, Storage::Registers, true, AreaOf<&M::CounterRegister>},
    {false, 20000, 64, Storage::Registers, true, AreaOf<&M::Sys_Reg_Arry>},
    {false, kFirstEepromRegister, kEepromRegisters, Storage::Eeprom, true, nullptr},
    {false, 40000, 7, Storage::Registers, false, AreaOf<&M::InputCoil>},
    {false, 41000, 7, Storage::Registers, true, AreaOf<&M::OutputCoil>},
    {false, 42000, 313, Storage::Registers, true, AreaOf<&M::InternalCoil>},
    {false, 50000, 1000, Storage::Registers, true, AreaOf<&M::Data_Reg_Arry>},
};

/// The row that holds the whole run, or none.
const Row* FindRow(bool image, bool bit, std::uint32_t first, std::uint32_t quantity) {
  const std::span<const Row> rows =
      image ? std::span<const Row>(kImageRows) : std::span<const Row>(kRows);
  for (const Row& row : rows) {
    if (row.bit == bit && first >= row.first && first + quantity <= row.first + row.count) {
      return &row;
    }
  }
  return nullptr;
}

std::uint16_t Word(std::span<const std::uint8_t> frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] << 8 | frame[at + 1]);
}

bool GetBit(const std::uint8_t* bytes, std::uint32_t n) { return (bytes[n / 8] >> n % 8 & 1) != 0; }
void PutBit(std::uint8_t* bytes, std::uint32_t n, bool on) {
  const auto mask = static_cast<std::uint8_t>(1u << n % 8);
  bytes[n / 8] = static_cast<std::uint8_t>(on ? bytes[n / 8] | mask : bytes[n / 8] & ~mask);
}

std::uint16_t Exception(std::span<std::uint8_t> frame, std::uint8_t code) {
  frame[1] |= kExceptionBit;
  frame[2] = code;
  return static_cast<std::uint16_t>(AppendCrc(frame, 3));
}

/// The run that a request names: for reads and multiple writes its quantity, else one.
struct Run {
  std::uint16_t first;
  std::uint16_t quantity;
};

/// Checks the frame's own shape and limits; 0 when it is sound, else the exception code.
std::uint8_t CheckShape(std::span<const std::uint8_t> frame, std::size_t length, Run& run) {
  const std::uint8_t function = frame[1];
  run = {Word(frame, 2), 1};
  switch (function) {
    case kReadCoils:
    case kReadHoldingRegisters:
      run.quantity = Word(frame, 4);
      if (run.quantity == 0) return kIllegalValue;
      if (function == kReadCoils && run.quantity > kMostCoils) return kIllegalValue;
      if (function == kReadHoldingRegisters && run.quantity > kMostRegisters) {
        return kIllegalAddress;
      }
      return 0;
    case kWriteCoil:
    case kWriteRegister:
      return 0;
    case kWriteCoils:
    case kWriteRegisters: {
      run.quantity = Word(frame, 4);
      const std::size_t bytes =
          function == kWriteCoils ? (run.quantity + 7u) / 8 : 2u * run.quantity;
      const std::uint16_t most = function == kWriteCoils ? 1968 : 123;
      if (run.quantity == 0 || run.quantity > most || frame[6] != bytes || length != 9 + bytes) {
        return kIllegalValue;
      }
      return 0;
    }
    default:
      return kIllegalFunction;
  }
}

}  // namespace

SlaveOutcome ServeRequest(std::span<std::uint8_t> frame, std::size_t length, std::uint8_t self,
                          const SlaveImage& image) {
  if (length < 4 || length > frame.size() || frame.size() < kMostFrame) return {};
  const bool broadcast = frame[0] == kBroadcast;
  if (!broadcast && frame[0] != self) return {};
  if (!CrcMatches(frame.first(length))) return {};
  const std::uint8_t function = frame[1];
  // Every request but those of several values is eight bytes long.
  const bool several = function == kWriteCoils || function == kWriteRegisters;
  if (several ? length < 9 : length != 8) return {};

  const auto answered = [&](std::uint16_t size) {
    return broadcast ? SlaveOutcome{SlaveOutcome::Silent}
                     : SlaveOutcome{SlaveOutcome::Answered, size};
  };
  Run run{};
  if (const std::uint8_t code = CheckShape(frame, length, run); code != 0) {
    return broadcast ? SlaveOutcome{}
                     : SlaveOutcome{SlaveOutcome::Answered, Exception(frame, code)};
  }
  const bool bits = function == kReadCoils || function == kWriteCoil || function == kWriteCoils;
  const Row* row = FindRow(static_cast<bool>(image), bits, run.first, run.quantity);
  const bool writes = function != kReadCoils && function != kReadHoldingRegisters;
  if (row == nullptr || (writes && !row->writable)) {
    return broadcast ? SlaveOutcome{}
                     : SlaveOutcome{SlaveOutcome::Answered, Exception(frame, kIllegalAddress)};
  }
  const std::uint32_t offset = run.first - row->first;

  if (row->storage == Storage::Eeprom) {
    // A broadcast write is carried out too; the main loop sends nothing for node 0.
    if (broadcast && function == kReadHoldingRegisters) return {SlaveOutcome::Silent};
    SlaveOutcome outcome{SlaveOutcome::ForMainLoop};
    outcome.eeprom = {function, static_cast<std::uint16_t>(2 * offset), run.quantity};
    return outcome;
  }

  std::uint8_t* area = row->area(image);
  // The byte of each register that goes first on the wire.
  const std::size_t high = row->storage == Storage::WireRegisters ? 0 : 1;
  switch (function) {
    case kReadCoils: {
      const std::size_t bytes = (run.quantity + 7u) / 8;
      if (broadcast) return {SlaveOutcome::Silent};
      frame[2] = static_cast<std::uint8_t>(bytes);
      for (std::size_t i = 0; i < bytes; ++i) frame[3 + i] = 0;
      for (std::uint32_t i = 0; i < run.quantity; ++i) {
        if (GetBit(area, offset + i)) frame[3 + i / 8] |= static_cast<std::uint8_t>(1u << i % 8);
      }
      return answered(static_cast<std::uint16_t>(AppendCrc(frame, 3 + bytes)));
    }
    case kReadHoldingRegisters: {
      if (broadcast) return {SlaveOutcome::Silent};
      frame[2] = static_cast<std::uint8_t>(2 * run.quantity);
      for (std::uint32_t i = 0; i < run.quantity; ++i) {
        frame[3 + 2 * i] = area[2 * (offset + i) + high];
        frame[4 + 2 * i] = area[2 * (offset + i) + 1 - high];
      }
      return answered(static_cast<std::uint16_t>(AppendCrc(frame, 3 + 2u * run.quantity)));
    }
    case kWriteCoil: {
      const std::uint16_t value = Word(frame, 4);
      // Any other value leaves the coil as it is, and is answered all the same.
      if (value == 0xFF00 || value == 0x0000) PutBit(area, offset, value == 0xFF00);
      return answered(static_cast<std::uint16_t>(AppendCrc(frame, 6)));
    }
    case kWriteRegister:
      area[2 * offset + high] = frame[4];
      area[2 * offset + 1 - high] = frame[5];
      return answered(static_cast<std::uint16_t>(AppendCrc(frame, 6)));
    case kWriteCoils:
      for (std::uint32_t i = 0; i < run.quantity; ++i) {
        PutBit(area, offset + i, GetBit(&frame[7], i));
      }
      return answered(static_cast<std::uint16_t>(AppendCrc(frame, 6)));
    case kWriteRegisters:
      for (std::uint32_t i = 0; i < run.quantity; ++i) {
        area[2 * (offset + i) + high] = frame[7 + 2 * i];
        area[2 * (offset + i) + 1 - high] = frame[8 + 2 * i];
      }
      return answered(static_cast<std::uint16_t>(AppendCrc(frame, 6)));
    default:
      return {};
  }
}

std::uint16_t AnswerEepromRequest(std::span<std::uint8_t> frame, const EepromRequest& request) {
  const std::size_t bytes = 2u * request.registers;
  if (frame.size() < kMostFrame || bytes == 0 || bytes > 2u * kMostRegisters) return 0;
  switch (request.function) {
    case kReadHoldingRegisters: {
      std::uint8_t* data = &frame[3];
      if (board::ReadEeprom(request.eepromAddress, {data, bytes}) != bytes) {
        return Exception(frame, kDeviceFailure);
      }
      for (std::size_t i = 0; i < bytes; i += 2) std::swap(data[i], data[i + 1]);
      frame[2] = static_cast<std::uint8_t>(bytes);
      return static_cast<std::uint16_t>(AppendCrc(frame, 3 + bytes));
    }
    case kWriteRegister:
    case kWriteRegisters: {
      // The values stand high byte first, from byte 4 for one and from byte 7 for several; the
      // EEPROM keeps them low byte first. The answer echoes the request, so they are swapped in
      // a copy.
      const std::size_t from = request.function == kWriteRegister ? 4 : 7;
      std::uint8_t data[2 * kMostRegisters];
      for (std::size_t i = 0; i < bytes; i += 2) {
        data[i] = frame[from + i + 1];
        data[i + 1] = frame[from + i];
      }
      const std::uint16_t page = board::EepromPageBytes();
      for (std::size_t done = 0; done < bytes;) {
        const std::uint16_t at = static_cast<std::uint16_t>(request.eepromAddress + done);
        const std::size_t room = page - at % page;
        const std::size_t part = bytes - done < room ? bytes - done : room;
        if (!board::WriteEeprom(at, {data + done, part})) return Exception(frame, kDeviceFailure);
        done += part;
      }
      return static_cast<std::uint16_t>(AppendCrc(frame, 6));
    }
    default:
      return 0;
  }
}

}  // namespace orvek::firmware::modbus

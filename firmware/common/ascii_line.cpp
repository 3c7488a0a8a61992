#include "firmware/common/ascii_line.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/modbus_rtu.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"

namespace orvek::firmware::ascii {
namespace {

/// A port's settings, as the generated source loads them, by their numbered names.
struct Settings {
  unsigned char& byteFormat;
  unsigned short& responseTime;
  unsigned short& timeOut;
  unsigned short& interFrameOn;
  unsigned short& interFrameDelay;
  unsigned short& retryCount;
  unsigned char& retriesLeft;
  unsigned char& integerData;
  unsigned short& startAddress;
  unsigned short& byteCount;
  unsigned short& startBytes;
  unsigned short& endBytes;
  unsigned short& checksum;
  unsigned short& checksumBytes;
  unsigned short& silentEnd;
  unsigned short& silentEndTime;
  unsigned char& completionOn;
  unsigned short& completionCoil;
  unsigned char (&startArray)[10];
  unsigned char (&endArray)[10];
  unsigned char (&digits)[10];
  unsigned char& allowTransmit;
  unsigned char& delaying;
  unsigned short& delayTicks;
  // Receiving.
  unsigned char& rxIntegerData;
  unsigned short& onByte;
  unsigned short& rxStartBytes;
  unsigned char (&rxStartArray)[10];
  unsigned short& onBit;
  unsigned short& afterBreak;
  unsigned short& breakTime;
  unsigned short& byCount;
  unsigned short& rxByteCount;
  unsigned short& rxStartAddress;
  unsigned short& rxEndBytes;
  unsigned short& rxEndOn;
  unsigned char (&rxEndArray)[10];
  unsigned short& rxChecksum;
  unsigned short& rxChecksumBytes;
  unsigned short& rxCompletionOn;
  unsigned short& rxCompletionCoil;
  unsigned short& checksumErrorCoil;
  // What the main loop keeps for the driver.
  volatile unsigned char& compareCount;
  volatile unsigned char& rxEnabled;
  volatile unsigned char& timedOut;
  volatile unsigned char& frameIn;
  volatile unsigned char& firstSent;
  volatile unsigned char& resting;
  volatile unsigned char& rxAfresh;
};

#define ORVEK_ASCII_SETTINGS(n)                                                                  \
  Settings {                                                                                     \
    ByteFormat##n, Response_Time##n, TimeOut##n, Interframe_Delay##n, Value_Interframe_Delay##n, \
        Retry_Count##n, RetryCount##n, TXIntDataFlag##n, TxStartAdd##n, TxNoBytes##n,            \
        TXD_NoOfSTXBytes##n, TXD_NoOfETXBytes##n, TXD_CRCSelection##n, TXD_NoOfCRCBytes##n,      \
        Slient_ETX_Time##n, Value_Slient_ETX_Time##n, TX_Complt_Bit_Enable_##n, TxOutputBit##n,  \
        TXD_STX_ARRAY##n, TXD_ETX_ARRAY##n, TXIntDataBuff##n, AllowTransmit##n, Com##n##Delay,   \
        Com##n##Timespan, RXIntDataFlag##n, ASA_Byte_RXD##n, RXD_NoOfSTXBytes##n,                \
        RXD_STX_ARRAY##n, RXD_ON_bit##n, RXD_After_break##n, Value_RXD_After_break##n,           \
        RXD_No_Bytes##n, RxNoBytes##n, RxStartAdd##n, RXD_NoOfETXBytes##n, RXD_ETX_F##n,         \
        RXD_ETX_ARRAY##n, RXD_CRCSelection##n, RXD_NoOfCRCBytes##n, RXD_COMTD_BIT##n,            \
        RxOutputBit##n, Checksum_Error_Bit##n, CompareCnt##n, RxEnabled##n, CommTimeOut##n,      \
        AsciiFrameIn##n, AsciiFirstSent##n, AsciiResting##n, AsciiRxAfresh##n                    \
  }

Settings SettingsOf(int port) {
  return port == 2 ? ORVEK_ASCII_SETTINGS(2) : ORVEK_ASCII_SETTINGS(1);
}

unsigned Framed(unsigned count) { return count < kMostFramed ? count : kMostFramed; }

/// A frame has ended on the line: the next one that the port sends waits for the delay.
void RestAfterFrame(AsciiLine& line, const Settings& s) {
  line.restTicks = s.interFrameOn == 1 ? s.interFrameDelay * 10u : 0;
  s.resting = line.restTicks != 0 ? 1 : 0;
}

void SetCoil(unsigned number) {
  std::uint8_t* coils = LadderMemory().InternalCoil;
  if (number / 8 < sizeof(LadderMemory().InternalCoil)) {
    coils[number / 8] = static_cast<std::uint8_t>(coils[number / 8] | 1u << number % 8);
  }
}

/// The frame of the settings as they stand: the start bytes, the data (the registers' bytes, low
/// byte first unless the byte format says otherwise, or the decimal digits of a register), the
/// checksum of the data bytes alone (a CRC-16 low byte first), the end bytes.
void MakeFrame(AsciiLine& line, const Settings& s) {
  std::uint16_t at = 0;
  for (unsigned i = 0; i < Framed(s.startBytes); ++i) line.frame[at++] = s.startArray[i];
  const std::uint16_t dataAt = at;
  if (s.integerData == 1) {
    // The digits of the register at the starting address, unless the application has just made
    // them for the first digit that it sent itself.
    if (s.firstSent != 1 || s.startBytes != 0) {
      (line.port == 2 ? IntDataToASCII2 : IntDataToASCII1)(s.startAddress);
    }
    const unsigned digits = s.compareCount == 9 ? 10 : 5;
    for (unsigned i = 0; i < digits; ++i) line.frame[at++] = s.digits[i];
  } else {
    const std::uint8_t* data = LadderMemory().Data_Reg_Arry;
    const unsigned size = sizeof(LadderMemory().Data_Reg_Arry);
    // Byte format 1 sends each register's high byte first.
    const unsigned swap = s.byteFormat == 1 ? 1 : 0;
    for (unsigned i = 0; i < s.byteCount && i < kMostData; ++i) {
      const unsigned from = s.startAddress + (i ^ swap);
      if (from >= size) break;
      line.frame[at++] = data[from];
    }
  }
  if (s.checksumBytes != 0) {
    at = static_cast<std::uint16_t>(
        at + ChecksumOf(s.checksum, {line.frame + dataAt, line.frame + at}, line.frame + at));
  }
  line.endAt = at;
  for (unsigned i = 0; i < Framed(s.endBytes); ++i) line.frame[at++] = s.endArray[i];
  line.frameLength = at;
  line.sendIndex = 0;
}

void FrameSent(AsciiLine& line, const Settings& s) {
  line.sending = false;
  board::SetTransmitInterrupt(line.port, false);
  board::EndFrame(line.port);
  s.allowTransmit = 0;
  RestAfterFrame(line, s);
  if (s.completionOn == 1) SetCoil(s.completionCoil);
  if (s.responseTime == 1) {
    line.answerSteps = s.timeOut != 0 ? s.timeOut : 1;
    s.timedOut = 0;
  }
}

void RestartReceiving(AsciiLine& line) {
  line.receiving = Receiving::Start;
  line.startMatched = 0;
  line.receivedLength = 0;
  line.firstBadEnd = line.lastBadEnd = 0;
  line.damaged = false;
  line.quietTicks = 0;
}

unsigned CheckBytesOf(const Settings& s) { return s.rxChecksumBytes > 2 ? 2 : s.rxChecksumBytes; }

/// Whether the first `length` bytes received, of which the last `endBytes` are the end bytes,
/// carry the checksum of their data.
bool ChecksumHolds(const AsciiLine& line, const Settings& s, unsigned length, unsigned endBytes) {
  const unsigned checkBytes = CheckBytesOf(s);
  if (checkBytes == 0) return true;
  if (length < endBytes + checkBytes) return false;
  const unsigned data = length - endBytes - checkBytes;
  std::uint8_t expected[2] = {};
  const unsigned made = ChecksumOf(s.rxChecksum, {line.received, line.received + data}, expected);
  bool good = made == checkBytes;
  for (unsigned i = 0; good && i < checkBytes; ++i) good = line.received[data + i] == expected[i];
  return good;
}

/// A frame that has ended but is not taken: nothing written, and no bit set.
void FrameDropped(AsciiLine& line, const Settings& s) {
  RestartReceiving(line);
  RestAfterFrame(line, s);
}

/// A frame that ended with a checksum that does not hold: the checksum error bit, and nothing
/// written. A frame with a damaged byte is dropped as it stands.
void FrameRefused(AsciiLine& line, const Settings& s) {
  const bool damaged = line.damaged;
  FrameDropped(line, s);
  if (!damaged) SetCoil(s.checksumErrorCoil);
}

/// The received frame taken: its checksum checked, its data written from the starting address
/// (as bytes, or as the number that its digits spell), and the completion coil set.
void FrameReceived(AsciiLine& line, const Settings& s, unsigned endBytes) {
  const unsigned checkBytes = CheckBytesOf(s);
  const std::uint16_t length = line.receivedLength;
  if (line.damaged || !ChecksumHolds(line, s, length, endBytes)) return FrameRefused(line, s);
  const unsigned data = length - endBytes - checkBytes;
  std::uint8_t* memory = LadderMemory().Data_Reg_Arry;
  const unsigned size = sizeof(LadderMemory().Data_Reg_Arry);
  if (s.rxIntegerData == 1) {
    // The number that the digits spell goes into a register, or into two, low word first, where
    // it has more than five digits or does not fit one. A number past two registers is no
    // register's value: the frame is dropped.
    std::uint64_t value = 0;
    for (unsigned i = 0; i < data; ++i) {
      const std::uint8_t c = line.received[i];
      if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
      if (value > UINT32_MAX) return FrameDropped(line, s);
    }
    RestartReceiving(line);
    RestAfterFrame(line, s);
    const unsigned width = data > 5 || value > UINT16_MAX ? 4 : 2;
    for (unsigned i = 0; i < width && s.rxStartAddress + i < size; ++i) {
      memory[s.rxStartAddress + i] = static_cast<std::uint8_t>(value >> 8 * i);
    }
  } else {
    RestartReceiving(line);
    RestAfterFrame(line, s);
    for (unsigned i = 0; i < data && s.rxStartAddress + i < size; ++i) {
      memory[s.rxStartAddress + i] = line.received[i];
    }
  }
  line.answerSteps = 0;
  s.timedOut = 0;
  if (s.onBit == 1) s.rxEnabled = 0;
  if (s.rxCompletionOn == 1) SetCoil(s.rxCompletionCoil);
  s.frameIn = 1;
}

/// The application enabled reception again: what came of a frame before is dropped.
void TakeAfresh(AsciiLine& line, const Settings& s) {
  if (s.rxAfresh != 1) return;
  s.rxAfresh = 0;
  RestartReceiving(line);
}

/// The start bytes matched so far once `byte` has come: the longest start of the start bytes
/// that ends the bytes seen, so that a start sequence that repeats its own beginning is found.
std::uint8_t StartMatchedAfter(const std::uint8_t* start, unsigned matched, std::uint8_t byte) {
  for (unsigned length = matched + 1; length > 0; --length) {
    // The last `length` bytes seen are start[matched + 1 - length, matched) and then `byte`.
    const unsigned from = matched + 1 - length;
    bool match = start[length - 1] == byte;
    for (unsigned i = 0; match && i + 1 < length; ++i) match = start[i] == start[from + i];
    if (match) return static_cast<std::uint8_t>(length);
  }
  return 0;
}

/// Whether the bytes received end with the end bytes.
bool EndsWithEndBytes(const AsciiLine& line, const Settings& s, unsigned endBytes) {
  const unsigned length = line.receivedLength;
  if (length < endBytes) return false;
  for (unsigned i = 0; i < endBytes; ++i) {
    if (line.received[length - endBytes + i] != s.rxEndArray[i]) return false;
  }
  return true;
}

void Receive(AsciiLine& line, const Settings& s, std::uint8_t byte, bool damaged);

/// A frame whose end bytes came with a checksum that did not hold, and that has not ended well
/// within the bytes that a checksum looking like end bytes could have cut off: it is refused, and
/// the bytes after its last end bytes are taken again as the start of the next frame.
void RefuseAndRetake(AsciiLine& line, const Settings& s) {
  std::uint8_t after[2 + kMostFramed] = {};
  unsigned count = 0;
  for (unsigned i = line.lastBadEnd; i < line.receivedLength && count < sizeof(after); ++i) {
    after[count++] = line.received[i];
  }
  FrameRefused(line, s);
  for (unsigned i = 0; i < count; ++i) Receive(line, s, after[i], false);
}

void Receive(AsciiLine& line, const Settings& s, std::uint8_t byte, bool damaged) {
  line.quietTicks = 0;
  const unsigned startBytes = Framed(s.rxStartBytes);
  if (line.receiving == Receiving::Start) {
    if (startBytes == 0) {
      line.receiving = Receiving::Data;
    } else {
      line.startMatched = damaged ? 0 : StartMatchedAfter(s.rxStartArray, line.startMatched, byte);
      if (line.startMatched == startBytes) line.receiving = Receiving::Data;
      return;
    }
  }
  if (line.receivedLength >= sizeof(line.received)) return RestartReceiving(line);
  line.received[line.receivedLength++] = byte;
  if (damaged) line.damaged = true;
  const unsigned checkBytes = CheckBytesOf(s);
  const unsigned endBytes = s.rxEndOn == 1 ? Framed(s.rxEndBytes) : 0;
  const unsigned length = line.receivedLength;
  if (s.byCount == 1) {
    // With the end bytes on as well, they follow the counted bytes and their checksum, and a
    // frame that has other bytes there is dropped.
    const unsigned count = s.rxByteCount < kMostData ? s.rxByteCount : kMostData;
    if (length != count + checkBytes + endBytes) return;
    if (!EndsWithEndBytes(line, s, endBytes)) return FrameDropped(line, s);
    return FrameReceived(line, s, endBytes);
  }
  if (endBytes != 0) {
    if (length < endBytes + checkBytes) return;
    if (EndsWithEndBytes(line, s, endBytes)) {
      if (line.damaged || ChecksumHolds(line, s, length, endBytes)) {
        return FrameReceived(line, s, endBytes);
      }
      if (line.firstBadEnd == 0) line.firstBadEnd = static_cast<std::uint16_t>(length);
      line.lastBadEnd = static_cast<std::uint16_t>(length);
    }
    // The real end comes at most the checksum's other bytes and the end bytes later.
    if (line.firstBadEnd != 0 && length - line.firstBadEnd >= checkBytes - 1 + endBytes) {
      RefuseAndRetake(line, s);
    }
    return;
  }
  if (s.onByte == 1 && length == 1 + checkBytes) FrameReceived(line, s, 0);
}

}  // namespace

unsigned ChecksumOf(unsigned selection, std::span<const std::uint8_t> bytes, std::uint8_t* out) {
  std::uint8_t sum = 0;
  std::uint8_t exclusive = 0;
  for (const std::uint8_t byte : bytes) {
    sum = static_cast<std::uint8_t>(sum + byte);
    exclusive = static_cast<std::uint8_t>(exclusive ^ byte);
  }
  switch (static_cast<Checksum>(selection)) {
    case Checksum::Crc16: {
      const std::uint16_t crc = modbus::Crc(bytes);
      out[0] = static_cast<std::uint8_t>(crc);
      out[1] = static_cast<std::uint8_t>(crc >> 8);
      return 2;
    }
    case Checksum::OnesComplement:
      out[0] = static_cast<std::uint8_t>(~sum);
      return 1;
    case Checksum::Sum:
      out[0] = sum;
      return 1;
    case Checksum::Xor:
      out[0] = exclusive;
      return 1;
    case Checksum::TwosComplement:
      out[0] = static_cast<std::uint8_t>(-sum);
      return 1;
  }
  return 0;
}

AsciiLine& LineOf(int port) {
  static AsciiLine lines[2];
  return lines[port == 2 ? 1 : 0];
}

void StartAsciiLine(AsciiLine& line) {
  const int port = line.port;
  line = AsciiLine{};
  line.port = port;
  SetDriverTexts(port, port == 2 ? "ASCII on port2" : "ASCII on port1", "Driver Version 01.00");
  board::OpenPort(port, serialPorts[port - 1].line, false);
  board::SetTransmitInterrupt(port, false);
}

void AsciiTransmitEmpty(AsciiLine& line) {
  const Settings s = SettingsOf(line.port);
  if (!line.sending) {
    // Only a frame that the application started goes out.
    if (s.allowTransmit != 1) return board::SetTransmitInterrupt(line.port, false);
    MakeFrame(line, s);
    line.sending = true;
    board::BeginFrame(line.port);
    // Some boards' frames start with a first byte that the application sends itself.
    if (s.firstSent == 1) line.sendIndex = 1;
    s.firstSent = 0;
  }
  if (line.pauseTicks != 0 || (line.sendIndex == 0 && line.restTicks != 0)) {
    return board::SetTransmitInterrupt(line.port, false);
  }
  if (line.sendIndex == line.endAt && s.silentEnd == 1 && !line.pausedBeforeEnd &&
      line.endAt < line.frameLength) {
    line.pausedBeforeEnd = true;
    line.pauseTicks = s.silentEndTime * 10u;
    if (line.pauseTicks != 0) return board::SetTransmitInterrupt(line.port, false);
  }
  if (line.sendIndex < line.frameLength) {
    board::SendNow(line.port, line.frame[line.sendIndex++]);
    return;
  }
  line.pausedBeforeEnd = false;
  FrameSent(line, s);
}

void AsciiByteReceived(AsciiLine& line, std::uint8_t byte, bool damaged) {
  const Settings s = SettingsOf(line.port);
  TakeAfresh(line, s);
  if (s.onBit == 1 && s.rxEnabled != 1) return;
  Receive(line, s, byte, damaged);
}

void AsciiTick(AsciiLine& line) {
  const Settings s = SettingsOf(line.port);
  // The silence before a frame that the application asked for.
  if (s.delaying == 1 && s.allowTransmit == 1 && !line.sending) {
    if (s.delayTicks > 1) {
      --s.delayTicks;
    } else {
      s.delaying = 0;
      board::SetTransmitInterrupt(line.port, true);
    }
  }
  if (line.pauseTicks != 0 && --line.pauseTicks == 0) board::SetTransmitInterrupt(line.port, true);
  // A frame held for the rest goes out once the rest is over.
  if (line.restTicks != 0 && --line.restTicks == 0) {
    s.resting = 0;
    if (line.sending && line.sendIndex == 0) board::SetTransmitInterrupt(line.port, true);
  }
  TakeAfresh(line, s);
  if (line.receivedLength == 0) return;
  if (line.quietTicks != UINT32_MAX) ++line.quietTicks;
  // A frame whose checksum did not hold at its end bytes has ended once the line is quiet.
  const unsigned gap = modbus::ThreeAndHalfCharacters(serialPorts[line.port - 1].line.baudCode);
  if (line.firstBadEnd != 0 && line.quietTicks >= (gap != 0 ? gap : 1u)) {
    return FrameRefused(line, s);
  }
  if (s.afterBreak == 1 && line.quietTicks >= s.breakTime * 10u) {
    // The break ends a frame only where no end rule does; else what came before it is dropped,
    // and the next byte starts a frame.
    const bool endRule = s.byCount == 1 || (s.rxEndOn == 1 && s.rxEndBytes != 0);
    if (endRule) return RestartReceiving(line);
    FrameReceived(line, s, 0);
  }
}

void AsciiTenMilliseconds(AsciiLine& line) {
  if (line.answerSteps == 0 || --line.answerSteps != 0) return;
  const Settings s = SettingsOf(line.port);
  if (s.retryCount == 1 && s.retriesLeft != 0) {
    --s.retriesLeft;
    line.sendIndex = 0;
    line.sending = true;
    board::BeginFrame(line.port);
    board::SetTransmitInterrupt(line.port, true);
    return;
  }
  s.timedOut = 1;
}

}  // namespace orvek::firmware::ascii

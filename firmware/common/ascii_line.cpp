#include "firmware/common/ascii_line.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/modbus_rtu.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"
#include "formats/modbus_crc.h"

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

/// The bytes of a checksum by its selection: two for the CRC-16, one for the one-byte methods.
unsigned ChecksumLength(unsigned selection) {
  if (selection == static_cast<unsigned>(Checksum::Crc16)) return 2;
  return selection <= static_cast<unsigned>(Checksum::TwosComplement) ? 1 : 0;
}

/// The port's receive buffer, which holds the frame being received.
std::uint8_t* Received(const AsciiLine& line) { return serialPorts[line.port - 1].buffer; }

/// The most bytes of a frame received after its start bytes: its data, checksum and end bytes,
/// as far as the port's buffer holds them.
unsigned ReceiveRoom(const AsciiLine& line) {
  const unsigned most = kMostData + 2 + kMostFramed;
  const unsigned buffer = serialPorts[line.port - 1].bufferSize;
  return buffer < most ? buffer : most;
}

/// The port's receive interrupt stores each byte at the port's counter before the driver takes
/// it: the counter follows the frame, so that no byte lands on one taken before.
void SetReceivedLength(AsciiLine& line, unsigned length) {
  line.receivedLength = static_cast<std::uint16_t>(length);
  serialPorts[line.port - 1].counter = static_cast<std::uint16_t>(length);
}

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
/// checksum of the data bytes alone (a CRC-16 low byte first), the end bytes. Here its data are
/// placed and counted; `NextByte` makes each byte as it goes.
void StartFrame(AsciiLine& line, const Settings& s) {
  line.sendIndex = 0;
  line.checksum = RunningChecksum{};
  line.dataFrom = s.startAddress;
  if (s.integerData == 1) {
    // The digits of the register at the starting address, unless the application has just made
    // them for the first digit that it sent itself.
    if (s.firstSent != 1 || s.startBytes != 0) {
      (line.port == 2 ? IntDataToASCII2 : IntDataToASCII1)(s.startAddress);
    }
    line.dataCount = s.compareCount == 9 ? 10 : 5;
    return;
  }
  // The data end with the registers: byte i is that at the starting address plus i, or, with
  // each register's high byte first, plus i with its lowest bit turned.
  const unsigned size = sizeof(LadderMemory().Data_Reg_Arry);
  unsigned room = size > line.dataFrom ? size - line.dataFrom : 0;
  if (s.byteFormat == 1) room &= ~1u;
  unsigned count = s.byteCount < kMostData ? s.byteCount : kMostData;
  line.dataCount = static_cast<std::uint16_t>(count < room ? count : room);
}

unsigned FrameLength(const AsciiLine& line, const Settings& s) {
  return Framed(s.startBytes) + line.dataCount +
         (s.checksumBytes != 0 ? ChecksumLength(s.checksum) : 0) + Framed(s.endBytes);
}

/// Where the end bytes start, before which the end's silence is kept.
unsigned EndAt(const AsciiLine& line, const Settings& s) {
  return FrameLength(line, s) - Framed(s.endBytes);
}

/// Data byte `i` of the frame. A register's second byte is the one read with its first.
std::uint8_t DataByte(AsciiLine& line, const Settings& s, unsigned i) {
  if (s.integerData == 1) return i < sizeof(s.digits) ? s.digits[i] : 0;
  if (i % 2 == 1) return line.held;
  const std::uint8_t* data = LadderMemory().Data_Reg_Arry;
  const unsigned swap = s.byteFormat == 1 ? 1 : 0;
  line.held = i + 1 < line.dataCount ? data[line.dataFrom + ((i + 1) ^ swap)] : 0;
  return data[line.dataFrom + (i ^ swap)];
}

/// The frame's next byte; each is made once, in order, and the checksum takes the data bytes.
std::uint8_t NextByte(AsciiLine& line, const Settings& s) {
  unsigned at = line.sendIndex++;
  const unsigned start = Framed(s.startBytes);
  if (at < start) return s.startArray[at];
  at -= start;
  if (at < line.dataCount) {
    const std::uint8_t byte = DataByte(line, s, at);
    line.checksum.Add(byte);
    return byte;
  }
  at -= line.dataCount;
  const unsigned check = s.checksumBytes != 0 ? ChecksumLength(s.checksum) : 0;
  if (at < check) {
    std::uint8_t bytes[2] = {};
    line.checksum.Finish(s.checksum, bytes);
    return bytes[at];
  }
  at -= check;
  return at < Framed(s.endBytes) ? s.endArray[at] : 0;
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
  SetReceivedLength(line, 0);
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
  const std::uint8_t* received = Received(line);
  const unsigned made = ChecksumOf(s.rxChecksum, {received, received + data}, expected);
  bool good = made == checkBytes;
  for (unsigned i = 0; good && i < checkBytes; ++i) good = received[data + i] == expected[i];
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
  const std::uint8_t* received = Received(line);
  if (s.rxIntegerData == 1) {
    // The number that the digits spell goes into a register, or into two, low word first, where
    // it has more than five digits or does not fit one. A number past two registers is no
    // register's value: the frame is dropped.
    std::uint64_t value = 0;
    for (unsigned i = 0; i < data; ++i) {
      const std::uint8_t c = received[i];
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
    // The bytes are written before reception starts again, which lets the port's interrupt
    // store the next frame's bytes where these lie.
    for (unsigned i = 0; i < data && s.rxStartAddress + i < size; ++i) {
      memory[s.rxStartAddress + i] = received[i];
    }
    RestartReceiving(line);
    RestAfterFrame(line, s);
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
  const std::uint8_t* received = Received(line);
  for (unsigned i = 0; i < endBytes; ++i) {
    if (received[length - endBytes + i] != s.rxEndArray[i]) return false;
  }
  return true;
}

void Receive(AsciiLine& line, const Settings& s, std::uint8_t byte, bool damaged);
void Take(AsciiLine& line, const Settings& s);

/// A frame whose end bytes came with a checksum that did not hold, and that has not ended well
/// within the bytes that a checksum looking like end bytes could have cut off: it is refused, and
/// the bytes after its last end bytes are taken again as the start of the next frame.
void RefuseAndRetake(AsciiLine& line, const Settings& s) {
  std::uint8_t after[2 + kMostFramed] = {};
  unsigned count = 0;
  const std::uint8_t* received = Received(line);
  for (unsigned i = line.lastBadEnd; i < line.receivedLength && count < sizeof(after); ++i) {
    after[count++] = received[i];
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
  Received(line)[line.receivedLength] = byte;
  SetReceivedLength(line, line.receivedLength + 1u);
  if (damaged) line.damaged = true;
  Take(line, s);
  // A frame that fills the room and has not ended can not end well: what comes next starts
  // afresh, and the port's interrupt always has room for it.
  if (line.receivedLength >= ReceiveRoom(line)) RestartReceiving(line);
}

/// The frame received so far, with its last byte: the frame ends here when its rule says so.
void Take(AsciiLine& line, const Settings& s) {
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

void RunningChecksum::Add(std::uint8_t byte) {
  crc = formats::ModbusCrcStep(crc, byte);
  sum = static_cast<std::uint8_t>(sum + byte);
  exclusive = static_cast<std::uint8_t>(exclusive ^ byte);
}

unsigned RunningChecksum::Finish(unsigned selection, std::uint8_t* out) const {
  switch (static_cast<Checksum>(selection)) {
    case Checksum::Crc16:
      out[0] = static_cast<std::uint8_t>(crc);
      out[1] = static_cast<std::uint8_t>(crc >> 8);
      return 2;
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

unsigned ChecksumOf(unsigned selection, std::span<const std::uint8_t> bytes, std::uint8_t* out) {
  RunningChecksum checksum;
  for (const std::uint8_t byte : bytes) checksum.Add(byte);
  return checksum.Finish(selection, out);
}

void StartAsciiLine(AsciiLine& line, int port) {
  line = AsciiLine{};
  line.port = static_cast<std::uint8_t>(port);
  SetDriverTexts(port, port == 2 ? "ASCII on port2" : "ASCII on port1", "Driver Version 01.00");
  SetReceivedLength(line, 0);
  board::OpenPort(port, serialPorts[port - 1].line, false);
  board::SetTransmitInterrupt(port, false);
}

void AsciiTransmitEmpty(AsciiLine& line) {
  const Settings s = SettingsOf(line.port);
  if (!line.sending) {
    // Only a frame that the application started goes out.
    if (s.allowTransmit != 1) return board::SetTransmitInterrupt(line.port, false);
    StartFrame(line, s);
    line.sending = true;
    board::BeginFrame(line.port);
    // Some boards' frames start with a first byte that the application sends itself: the frame
    // goes on from its second, whose register and checksum take the first as well.
    if (s.firstSent == 1) static_cast<void>(NextByte(line, s));
    s.firstSent = 0;
  }
  if (line.pauseTicks != 0 || (line.sendIndex == 0 && line.restTicks != 0)) {
    return board::SetTransmitInterrupt(line.port, false);
  }
  const unsigned length = FrameLength(line, s);
  const unsigned endAt = EndAt(line, s);
  if (line.sendIndex == endAt && s.silentEnd == 1 && !line.pausedBeforeEnd && endAt < length) {
    line.pausedBeforeEnd = true;
    line.pauseTicks = s.silentEndTime * 10u;
    if (line.pauseTicks != 0) return board::SetTransmitInterrupt(line.port, false);
  }
  if (line.sendIndex < length) return board::SendNow(line.port, NextByte(line, s));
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
    // The same registers again, as they stand now.
    --s.retriesLeft;
    line.sendIndex = 0;
    line.checksum = RunningChecksum{};
    line.sending = true;
    board::BeginFrame(line.port);
    board::SetTransmitInterrupt(line.port, true);
    return;
  }
  s.timedOut = 1;
}

}  // namespace orvek::firmware::ascii

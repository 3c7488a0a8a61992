/*
 * Runs TCP over one shared frame buffer: a received segment, a timer step or a local open selects
 * an entry of `TcpConns` through `tcpconn`, and the helpers work on that entry. Services are
 * callbacks: `Tcpflags` brings them the event and takes back their wish to abort or close, while
 * `TCPSend` only leaves data for the caller of the callback to transmit. New data waits until
 * nothing is outstanding, so one expected acknowledgement per entry is enough. A local open needs
 * `TCPOpen`, `TCPBind`, `TCPReceive` and `TCPConnect` in that order.
 */
#include "firmware/net/tcp.h"

#include "firmware/net/ip.h"
#include "firmware/net/link.h"
#include "firmware/net/udp.h"

namespace orvek::firmware::net {

// Entries below `kTcpPlcConnections` are indexed by PLC node address and are never handed out by
// `FindFree`; the rest serve listeners and other local opens.
TcpConnectionEntry TcpConns[kTcpConnections];
std::uint16_t tcpconn = kNoConnection;
std::uint8_t Tcpflags = 0;
// The next initial sequence number. `TCPTimer` adds one for each entry it passes, free or not, so
// it advances even with no connection open.
std::uint32_t iss = 0;
std::uint8_t _bTcpTimerCalling = 0;
std::uint8_t bDownloadInProgress = 0;
std::uint8_t HTTP_Busy = 0;
std::uint16_t HTTP_Connection = kNoConnection;
std::uint8_t Port3IsSlave = 0;
volatile std::uint8_t StartUpComplete = 0;
void (*downloadRestart)() = nullptr;
void (*downloadRepeatSend)() = nullptr;

namespace {

namespace event = tcp_event;

constexpr unsigned kListeners = 4;
constexpr std::uint16_t kFirstPort = 1024;
constexpr std::uint16_t kLastPort = 31999;
constexpr std::uint16_t kWrappedPort = 4096;
constexpr std::uint8_t kFirstTimeout = 5;
constexpr std::uint8_t kLongestTimeout = 80;
constexpr std::uint8_t kRetries = 8;
constexpr std::uint8_t kTimeWaitSteps = 120;
constexpr std::uint16_t kLife = 30;
constexpr std::uint16_t kAgeingPeriods = 1000;
constexpr std::uint16_t kFirstAgeing = 5000;

enum Flag : std::uint8_t { Fin = 0x01, Syn = 0x02, Rst = 0x04, Psh = 0x08, Ack = 0x10 };

struct TcpListenEntry {
  std::uint16_t port;
  TcpCallback callback;
};
TcpListenEntry TcpListenConns[kListeners];
std::uint16_t tcplastport = kFirstPort;
// Ticks left until the next ageing pass. The first pass waits longer than the later ones, which
// reload `kAgeingPeriods`.
volatile std::uint16_t ageingCount = kFirstAgeing;
/// The data that the service has placed at `TCPAPPDATA` during this call.
std::uint16_t queued = 0;

// Offsets of the segment in the frame.
constexpr std::uint16_t kSourcePort = kTransportAt;
constexpr std::uint16_t kDestinationPort = kTransportAt + 2;
constexpr std::uint16_t kSequence = kTransportAt + 4;
constexpr std::uint16_t kAcknowledgement = kTransportAt + 8;
constexpr std::uint16_t kOffset = kTransportAt + 12;
constexpr std::uint16_t kFlags = kTransportAt + 13;
constexpr std::uint16_t kWindow = kTransportAt + 14;
constexpr std::uint16_t kChecksum = kTransportAt + 16;
constexpr std::uint16_t kUrgent = kTransportAt + 18;
constexpr std::uint16_t kOptionsAt = kTransportAt + kTcpHeaderBytes;
constexpr std::uint8_t kMaximumSegmentSize = 2;

std::uint8_t StateOf(const TcpConnectionEntry& entry) { return entry.state & kStateMask; }
TcpConnectionEntry& Current() { return TcpConns[tcpconn]; }

void FreeEntry(TcpConnectionEntry& entry) { entry = {}; }

// Clearing `queued` first keeps data left by an earlier call from being sent on this connection.
// With no callback it simply stays 0.
void Call(TcpConnectionEntry& entry) {
  queued = 0;
  if (entry.callback) entry.callback();
}

/// The peer's largest segment from the options, at most 1446; `fallback` when none is given.
/// The list ends at kind 0, at a length below 2 or at the header's end.
std::uint16_t WindowFromOptions(std::uint16_t headerBytes, std::uint16_t fallback) {
  std::uint16_t at = kOptionsAt;
  const std::uint16_t end = std::uint16_t(kTransportAt + headerBytes);
  while (at < end) {
    const std::uint8_t kind = BUFFER[at];
    if (kind == 0) break;
    // Kind 1 is the one-byte padding option; it has no length byte, so it must be stepped over
    // before the length is read.
    if (kind == 1) {
      ++at;
      continue;
    }
    if (at + 1 >= end) break;
    const std::uint8_t length = BUFFER[at + 1];
    // A length of 0 would leave `at` where it is and loop forever, and a length past the end would
    // take payload bytes for options.
    if (length < 2 || at + length > end) break;
    if (kind == kMaximumSegmentSize && length == 4) {
      const std::uint16_t size = Get16(BUFFER + at + 2);
      return size < kLargestWindow ? size : kLargestWindow;
    }
    at = std::uint16_t(at + length);
  }
  return fallback;
}

/// Sends the segment of `tcpconn` with `flags`; a SYN carries the size option. `data` bytes
/// lie at `TCPAPPDATA`.
std::uint8_t SendSegment(std::uint8_t flags, std::uint16_t data) {
  const TcpConnectionEntry& entry = Current();
  // A SYN has a 24-byte header, 20 plus the 4-byte size option, and carries no payload: `data` is
  // ignored for it.
  const bool option = flags & Syn;
  const std::uint16_t header = option ? kTcpHeaderBytes + 4 : kTcpHeaderBytes;
  Copy(OrvekIPAddr, BUFFER + kIpAt + 12, 4);
  Copy(entry.remoteAddress, BUFFER + kIpAt + 16, 4);
  Put16(BUFFER + kSourcePort, entry.localPort);
  Put16(BUFFER + kDestinationPort, entry.remotePort);
  Put32(BUFFER + kSequence, entry.sendNext);
  Put32(BUFFER + kAcknowledgement,
        option && !(flags & Ack) ? entry.expectedAck : entry.receiveNext);
  // The upper four bits hold the header length in 32-bit words: 20 bytes give 5 and 0x50, 24 bytes
  // give 6 and 0x60.
  BUFFER[kOffset] = std::uint8_t(header / 4 << 4);
  BUFFER[kFlags] = flags;
  // A blocked connection advertises a window of 0, which tells the peer to hold its data back.
  Put16(BUFFER + kWindow, (entry.state & kBlocked) ? 0 : entry.window);
  Put16(BUFFER + kChecksum, 0);
  Put16(BUFFER + kUrgent, 0);
  if (option) {
    BUFFER[kOptionsAt] = kMaximumSegmentSize;
    BUFFER[kOptionsAt + 1] = 4;
    Put16(BUFFER + kOptionsAt + 2, kLargestWindow);
  }
  // `DataLen` counts header and payload here, whereas a callback sees the payload alone. It is
  // overwritten by each send, so callers must not rely on it afterwards.
  DataLen = std::uint16_t(header + (option ? 0 : data));
  Put16(BUFFER + kChecksum, std::uint16_t(~ComputeChksum(kProtocolTcp)));
  return IPSend(kProtocolTcp);
}

/// A reset answering a segment that no connection takes, header only.
std::uint8_t AnswerWithReset(std::uint32_t sequence, std::uint32_t acknowledgement) {
  // The received frame is turned round in place, addresses here and ports below. The sequence
  // numbers come in as arguments because their fields in the buffer are overwritten.
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t source = BUFFER[kIpAt + 12 + i];
    BUFFER[kIpAt + 12 + i] = BUFFER[kIpAt + 16 + i];
    BUFFER[kIpAt + 16 + i] = source;
  }
  const std::uint16_t source = Get16(BUFFER + kSourcePort);
  Put16(BUFFER + kSourcePort, Get16(BUFFER + kDestinationPort));
  Put16(BUFFER + kDestinationPort, source);
  Put32(BUFFER + kSequence, sequence);
  Put32(BUFFER + kAcknowledgement, acknowledgement);
  BUFFER[kOffset] = kTcpHeaderBytes / 4 << 4;
  BUFFER[kFlags] = Rst | Ack;
  Put16(BUFFER + kWindow, 0);
  Put16(BUFFER + kChecksum, 0);
  Put16(BUFFER + kUrgent, 0);
  DataLen = kTcpHeaderBytes;
  Put16(BUFFER + kChecksum, std::uint16_t(~ComputeChksum(kProtocolTcp)));
  return IPSend(kProtocolTcp);
}

std::uint16_t FindFree() {
  for (std::uint16_t i = kTcpPlcConnections; i < kTcpConnections; ++i) {
    if (StateOf(TcpConns[i]) == Free) return i;
  }
  // Only when no entry is free is one in `TimeWait` reused: both sides have closed by then, and
  // the entry is merely waiting out its time.
  for (std::uint16_t i = kTcpPlcConnections; i < kTcpConnections; ++i) {
    if (TcpConns[i].state == TimeWait) return i;
  }
  return kNoConnection;
}

const TcpListenEntry* ListenerOn(std::uint16_t port) {
  for (const TcpListenEntry& listener : TcpListenConns) {
    if (listener.port != 0 && listener.port == port) return &listener;
  }
  return nullptr;
}

std::uint16_t FindConnection() {
  const std::uint16_t remotePort = Get16(BUFFER + kSourcePort);
  const std::uint16_t localPort = Get16(BUFFER + kDestinationPort);
  for (std::uint16_t i = 0; i < kTcpConnections; ++i) {
    const TcpConnectionEntry& entry = TcpConns[i];
    // The state has to be tested as well as the addresses, since ageing frees an entry by its
    // state alone and leaves the old ports and address in place.
    if (StateOf(entry) != Free && entry.localPort == localPort && entry.remotePort == remotePort &&
        SameAddress(entry.remoteAddress, BUFFER + kIpAt + 12)) {
      return i;
    }
  }
  return kNoConnection;
}

std::uint8_t Accept(std::uint16_t headerBytes, std::uint32_t acknowledgement) {
  UpdateARPCache(BUFFER + kIpAt + 12);
  const std::uint16_t port = Get16(BUFFER + kDestinationPort);
  // The restart hook runs before the listener is looked up, so a SYN to the download port triggers
  // it even if the connection is then refused or dropped.
  if (DownloadPort != 0 && port == DownloadPort && downloadRestart) downloadRestart();
  const TcpListenEntry* listener = ListenerOn(port);
  if (listener == nullptr) {
    return AnswerWithReset(acknowledgement, Get32(BUFFER + kSequence) + 1);
  }
  const std::uint16_t found = FindFree();
  // The SYN is dropped without a reset here, so the peer's TCP repeats it and may succeed later.
  // `HTTP_Busy` holds off new connections on every listening port, not just one.
  if (found == kNoConnection || HTTP_Busy == 1) return 1;
  tcpconn = found;
  TcpConnectionEntry& entry = Current();
  entry = {};
  entry.callback = listener->callback;
  entry.timer = kFirstTimeout;
  entry.localPort = port;
  entry.remotePort = Get16(BUFFER + kSourcePort);
  Copy(BUFFER + kIpAt + 12, entry.remoteAddress, 4);
  entry.state = SynReceived | kOutstanding;
  // A SYN takes up one sequence number. With `iss` at 5000 and the peer's sequence at 900, the
  // answer carries 5000, the acknowledgement awaited is 5001 and the next byte expected is 901.
  entry.sendNext = iss;
  entry.expectedAck = iss + 1;
  entry.receiveNext = Get32(BUFFER + kSequence) + 1;
  entry.window = WindowFromOptions(headerBytes, kLargestWindow);
  entry.life = kLife;
  return SendSegment(Syn | Ack, 0);
}

/// What a service asked for once it has been called: abort, close, or data to send.
/// `arrived` says that the segment carried data, which a pure acknowledgement answers.
std::uint8_t ServeRequests(bool arrived) {
  TcpConnectionEntry& entry = Current();
  if (Tcpflags & event::kAbort) {
    const std::uint8_t result = SendSegment(Rst | Ack, 0);
    FreeEntry(entry);
    return result;
  }
  if (Tcpflags & event::kClose) {
    // The FIN takes one sequence number. `sendNext` stays put until the acknowledgement comes, so
    // a repeated FIN carries the same number.
    entry.expectedAck = entry.expectedAck + 1;
    entry.state = FinWait1 | kOutstanding;
    entry.retries = 0;
    entry.timer = kFirstTimeout;
    return SendSegment(Fin | Ack, 0);
  }
  // Data queued while an earlier segment is unacknowledged is not sent; at most a pure
  // acknowledgement goes out. A service has to offer it again at a later event.
  if (queued != 0 && !(entry.state & kOutstanding)) {
    entry.state |= kOutstanding;
    entry.retries = 0;
    entry.timer = kFirstTimeout;
    // With `sendNext` at 5001 and 100 bytes queued, 5101 is awaited. `sendNext` remains 5001 until
    // then, which gives a repeat the right number.
    entry.expectedAck = entry.sendNext + queued;
    return SendSegment(Psh | Ack, queued);
  }
  if (!arrived) return 1;
  return SendSegment(Ack, 0);
}

std::uint8_t OnEstablished(std::uint8_t flags, std::uint16_t data, bool mustAck) {
  TcpConnectionEntry& entry = Current();
  if (flags & Fin) {
    // Data that comes with the FIN is the service's before the close.
    entry.receiveNext = entry.receiveNext + data + 1;
    DataLen = data;
    entry.expectedAck = entry.expectedAck + 1;
    Tcpflags = std::uint8_t(event::kClose | (data ? event::kData : 0));
    // The state changes before the callback runs, so `TCPSendNow` refuses this connection from now
    // on. Data the callback queues leaves in the same segment as the FIN, and both are counted in
    // `expectedAck`.
    entry.state = LastAck | kOutstanding;
    Call(entry);
    entry.retries = 0;
    entry.timer = kFirstTimeout;
    if (queued) entry.expectedAck = entry.expectedAck + queued;
    return SendSegment(Fin | Ack, queued);
  }
  if (data != 0 && !(entry.state & kBlocked)) {
    Tcpflags |= event::kData;
    entry.receiveNext = entry.receiveNext + data;
  } else if (data != 0) {
    // Blocked data is not added to `receiveNext`, so the acknowledgement repeats the old number
    // and the peer has to send the data again.
    mustAck = true;
  }
  // A bare repeated acknowledgement sets neither flag and so does not wake the service.
  if (Tcpflags & (event::kAcknowledged | event::kData)) {
    Call(entry);
    return ServeRequests(data != 0 || mustAck);
  }
  return mustAck ? SendSegment(Ack, 0) : 1;
}

std::uint8_t OnClosing(std::uint8_t flags, std::uint16_t data, bool mustAck) {
  TcpConnectionEntry& entry = Current();
  // In the closing states the outstanding segment includes our FIN. `ProcessTCPPacket` has already
  // cleared the mark if this segment acknowledged it.
  const bool finAcknowledged = !(entry.state & kOutstanding);
  switch (StateOf(entry)) {
    case FinWait1:
      // Data arriving after our FIN is counted and acknowledged so that the peer can finish, but
      // it is not passed to the callback.
      entry.receiveNext = entry.receiveNext + data;
      if (flags & Fin) {
        // If the peer's FIN arrives before ours is acknowledged, both sides are closing at once,
        // and `Closing` waits for that acknowledgement.
        entry.state = finAcknowledged ? TimeWait : (Closing | kOutstanding);
        // The timer counts down towards a repeat in other states but up in `FinWait2` and
        // `TimeWait`, so it must start from 0 here.
        if (finAcknowledged) entry.timer = 0;
        entry.receiveNext = entry.receiveNext + 1;
        return SendSegment(Ack, 0);
      }
      if (finAcknowledged) {
        entry.state = FinWait2;
        entry.timer = 0;
        return mustAck ? SendSegment(Ack, 0) : 1;
      }
      return data != 0 || mustAck ? SendSegment(Ack, 0) : 1;
    case FinWait2:
      entry.receiveNext = entry.receiveNext + data;
      if (flags & Fin) {
        entry.state = TimeWait;
        entry.timer = 0;
        entry.receiveNext = entry.receiveNext + 1;
        return SendSegment(Ack, 0);
      }
      return data != 0 || mustAck ? SendSegment(Ack, 0) : 1;
    case Closing:
      if (finAcknowledged) {
        entry.state = TimeWait;
        entry.timer = 0;
      }
      return 1;
    case TimeWait:
      // A segment arriving now usually means that our last acknowledgement was lost, so it is sent
      // again.
      return SendSegment(Ack, 0);
    case LastAck:
      if (finAcknowledged) {
        // The callback is copied because `FreeEntry` wipes it. It runs after the entry is free,
        // and anything it queues is discarded.
        const TcpCallback callback = entry.callback;
        FreeEntry(entry);
        queued = 0;
        if (callback) callback();
      }
      return 1;
    default:
      return 1;
  }
}

}  // namespace

void TCPInit() {
  for (TcpListenEntry& listener : TcpListenConns) listener = {};
  for (TcpConnectionEntry& entry : TcpConns) FreeEntry(entry);
  tcplastport = kFirstPort;
  ageingCount = kFirstAgeing;
}

// Port 0 marks an unused slot. Once all `kListeners` slots are taken, a further call has no
// effect; if a port is registered twice, the earlier callback is the one found.
void TCPListen(std::uint16_t port, TcpCallback callback) {
  for (TcpListenEntry& listener : TcpListenConns) {
    if (listener.port == 0) {
      listener = {port, callback};
      return;
    }
  }
}

std::uint16_t TCPOpen() {
  std::uint16_t found = kNoConnection;
  if (IsOpenForPLC) {
    // The request holds for one open only, so it is cleared even when the node address is out of
    // range and the call fails. The entry is taken without a look at its state, so the caller must
    // be done with it.
    IsOpenForPLC = 0;
    if (EthPLCNodeAddress < kTcpPlcConnections) found = EthPLCNodeAddress;
  } else {
    found = FindFree();
  }
  if (found == kNoConnection) return found;
  TcpConnectionEntry& entry = TcpConns[found];
  entry = {};
  // `SynSent` reserves the entry at once. With the timer at 1 the next `TCPTimer` step already
  // repeats the SYN, so binding and connecting must be finished before that step can run.
  entry.state = SynSent | kOutstanding;
  entry.sendNext = iss;
  entry.expectedAck = iss + 1;
  entry.window = kLargestWindow;
  entry.timer = 1;
  entry.life = kLife;
  return found;
}

void TCPBind(std::uint16_t entry, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3,
             std::uint8_t a4, std::uint16_t remotePort) {
  if (entry >= kTcpConnections) return;
  for (bool taken = true; taken;) {
    // The first bind after `TCPInit` gets 1025. After 31999 the count goes on at 4096, and a port
    // found in use makes the loop try the next.
    tcplastport = std::uint16_t(tcplastport + 1);
    if (tcplastport > kLastPort) tcplastport = kWrappedPort;
    taken = false;
    for (std::uint16_t i = kTcpPlcConnections; i < kTcpConnections; ++i) {
      if (StateOf(TcpConns[i]) != Free && TcpConns[i].localPort == tcplastport) taken = true;
    }
  }
  TcpConnectionEntry& connection = TcpConns[entry];
  connection.localPort = tcplastport;
  connection.remotePort = remotePort;
  connection.remoteAddress[0] = a1;
  connection.remoteAddress[1] = a2;
  connection.remoteAddress[2] = a3;
  connection.remoteAddress[3] = a4;
}

void TCPReceive(std::uint16_t entry, TcpCallback callback) {
  if (entry < kTcpConnections) TcpConns[entry].callback = callback;
}

// Returns once the SYN has been handed on; whether the peer answers is reported later to the
// callback as `kConnected`, `kAbort` or `kGivenUp`.
std::uint8_t TCPConnect(std::uint16_t entry) {
  if (entry >= kTcpConnections) return 1;
  tcpconn = entry;
  return SendSegment(Syn, 0);
}

// Nothing is transmitted here. The data lands in the shared buffer over what was received, so a
// callback must finish reading first, and a second call replaces the first instead of adding to
// it.
void TCPSend(const std::uint8_t* data, std::uint16_t length) {
  if (length > kBufferSize - kTcpDataAt) length = kBufferSize - kTcpDataAt;
  if (data != TCPAPPDATA()) Copy(data, TCPAPPDATA(), length);
  DataLen = length;
  queued = length;
}

std::uint8_t TCPSendNow(std::uint16_t entry, const std::uint8_t* data, std::uint16_t length) {
  if (entry >= kTcpConnections || length == 0) return 1;
  const TcpConnectionEntry& connection = TcpConns[entry];
  if (StateOf(connection) != Established || (connection.state & kOutstanding)) return 1;
  tcpconn = entry;
  // Old flags are cleared because `ServeRequests` would take a leftover close or abort for a
  // request of this caller.
  Tcpflags = 0;
  TCPSend(data, length);
  return ServeRequests(false);
}

void TcpAddRcvNxt(std::uint16_t count) {
  if (tcpconn < kTcpConnections) Current().receiveNext = Current().receiveNext + count;
}

std::uint8_t ProcessTCPPacket() {
  if (ComputeChksum(kProtocolTcp) != 0xFFFF) return 1;
  const std::uint16_t headerBytes = std::uint16_t((BUFFER[kOffset] >> 4) * 4);
  // This also keeps the subtraction that yields the payload length from wrapping below zero.
  if (headerBytes < kTcpHeaderBytes || headerBytes > DataLen) return 1;
  const std::uint8_t flags = BUFFER[kFlags] & 0x3F;
  const std::uint32_t sequence = Get32(BUFFER + kSequence);
  const std::uint32_t acknowledgement = Get32(BUFFER + kAcknowledgement);

  tcpconn = FindConnection();
  if (tcpconn == kNoConnection) {
    if (flags == Syn) return Accept(headerBytes, acknowledgement);
    // A reset is never answered with a reset, or two hosts could go on exchanging them.
    if (flags & Rst) return 1;
    return AnswerWithReset(acknowledgement, sequence + 1);
  }
  TcpConnectionEntry& entry = Current();
  Tcpflags = 0;
  // Any segment of the connection renews its life, so only a silent one ages out.
  entry.life = kLife;
  if (flags & Rst) {
    const TcpCallback callback = entry.callback;
    FreeEntry(entry);
    Tcpflags = event::kAbort;
    queued = 0;
    if (callback) callback();
    return 1;
  }
  // The peer has started afresh while we still hold the old connection. The entry is dropped
  // without telling the callback, and the peer's repeated SYN is then accepted as new.
  if ((flags & Syn) && !(flags & Ack)) {
    FreeEntry(entry);
    return 1;
  }
  if (!(flags & Ack)) return 1;

  std::uint16_t data = std::uint16_t(DataLen - headerBytes);
  if (headerBytes > kTcpHeaderBytes) {
    Copy(BUFFER + kTransportAt + headerBytes, TCPAPPDATA(), data);
  }
  DataLen = data;
  std::uint8_t segmentFlags = flags;
  bool mustAck = false;
  // Data that does not start at receive next is dropped and acknowledged, so the peer sends the
  // gap again. During an upload a repeated request means that the answer was lost: while it is
  // unacknowledged it goes again at once, with its own sequence number.
  if ((data != 0 || (flags & Fin)) && sequence != entry.receiveNext &&
      StateOf(entry) >= Established) {
    // If the hook queues nothing, the segment falls through and is dropped like any other out of
    // order.
    if (bDownloadInProgress && downloadRepeatSend && (entry.state & kOutstanding)) {
      queued = 0;
      downloadRepeatSend();
      if (queued != 0) return SendSegment(Psh | Ack, queued);
    }
    data = 0;
    DataLen = 0;
    segmentFlags &= std::uint8_t(~Fin);
    mustAck = true;
  }
  // Only the exact number counts: if 5101 is awaited, 5050 leaves the segment outstanding and the
  // timer repeats it whole.
  if (acknowledgement == entry.expectedAck) {
    entry.sendNext = entry.expectedAck;
    if (entry.state & kOutstanding) {
      entry.state &= std::uint8_t(~kOutstanding);
      entry.timer = kFirstTimeout;
      Tcpflags = event::kAcknowledged;
    }
  } else if (entry.mainLoopAnswers && !mustAck && !(entry.state & kOutstanding) &&
             StateOf(entry) == Established &&
             acknowledgement - entry.expectedAck <= entry.mainLoopSent) {
    // The peer took the answer that the main loop sent; a segment out of order, or one that
    // acknowledges what was never sent, moves nothing.
    entry.sendNext = entry.expectedAck = acknowledgement;
    // The difference tested above is unsigned: with 5001 expected and 200 bytes sent, 5201 gives
    // 200 and passes, while 5000 wraps to a huge value and fails.
    entry.mainLoopSent = 0;
  }
  const bool acknowledged = !(entry.state & kOutstanding);
  switch (StateOf(entry)) {
    case SynReceived:
      if (!acknowledged) return 1;
      entry.state = Established;
      Tcpflags = event::kAccepted;
      // Data on the segment that completes the handshake is not passed on or added to
      // `receiveNext`, so the peer sends it again.
      DataLen = 0;
      Call(entry);
      return ServeRequests(false);
    case SynSent:
      if (acknowledged && flags == (Syn | Ack)) {
        entry.window = WindowFromOptions(headerBytes, kLargestWindow);
        entry.state = Established;
        entry.receiveNext = sequence + 1;
        Tcpflags = event::kConnected;
        DataLen = 0;
        Call(entry);
        // The peer's SYN must be acknowledged even if the service queues nothing; queued data
        // carries that acknowledgement with it.
        return ServeRequests(true);
      }
      // A bare ACK does not answer our SYN, so the attempt ends and the callback learns of it as
      // an abort.
      if (flags == Ack) {
        const TcpCallback callback = entry.callback;
        FreeEntry(entry);
        Tcpflags = event::kAbort;
        queued = 0;
        if (callback) callback();
        return 1;
      }
      return 1;
    case Established:
      return OnEstablished(segmentFlags, data, mustAck);
    default:
      return OnClosing(segmentFlags, data, mustAck);
  }
}

void TCPTimer() {
  for (std::uint16_t i = 0; i < kTcpConnections; ++i) {
    iss = iss + 1;
    TcpConnectionEntry& entry = TcpConns[i];
    if (StateOf(entry) == Free) continue;
    tcpconn = i;
    if (entry.state == FinWait2 || entry.state == TimeWait) {
      if (++entry.timer >= kTimeWaitSteps) FreeEntry(entry);
      continue;
    }
    if (entry.state & kOutstanding) {
      if (--entry.timer != 0) continue;
      // The service hears of the failure while the entry still exists; only then is the peer reset
      // and the entry freed.
      if (entry.retries == kRetries) {
        Tcpflags = event::kGivenUp;
        Call(entry);
        SendSegment(Rst | Ack, 0);
        FreeEntry(entry);
        continue;
      }
      // The waits are 5, 10, 20 and 40 steps, then 80 for each of the last four repeats. Data
      // first sent with a timer of 5 is thus given up after 400 steps.
      entry.timer =
          entry.retries < 4 ? std::uint8_t(kFirstTimeout << entry.retries) : kLongestTimeout;
      entry.retries = std::uint8_t(entry.retries + 1);
      switch (StateOf(entry)) {
        case SynReceived:
          SendSegment(Syn | Ack, 0);
          break;
        case SynSent:
          SendSegment(Syn, 0);
          break;
        case Established:
          // TCP keeps no copy of sent data, so the service must place the same bytes again.
          // `expectedAck` is not recalculated, so a repeat of another length would not match it.
          Tcpflags = event::kResend;
          DataLen = 0;
          Call(entry);
          // The socket ageing may have freed the entry meanwhile, from its nested interrupt.
          if (queued && StateOf(entry) != Free) SendSegment(Psh | Ack, queued);
          break;
        case FinWait1:
        case Closing:
        case LastAck:
          SendSegment(Fin | Ack, 0);
          break;
        default:
          break;
      }
      continue;
    }
    // The whole state byte is compared, so a blocked connection is not polled.
    if (entry.state == Established) {
      _bTcpTimerCalling = 1;
      Tcpflags = event::kPoll;
      DataLen = 0;
      Call(entry);
      _bTcpTimerCalling = 0;
      if (StateOf(TcpConns[i]) != Free) ServeRequests(false);
    }
  }
}

void fUpdateSocketStatus() {
  ageingCount = kAgeingPeriods;
  for (TcpConnectionEntry& entry : TcpConns) {
    if (StateOf(entry) == Free) continue;
    // An entry with a life of 30 reaches 0 after 30 silent passes and is freed on the 31st.
    // Neither the peer nor the callback is told.
    if (entry.life == 0) {
      // Only the state: the ageing runs in a nested interrupt, under code that may still read
      // the entry's other fields.
      entry.state = Free;
      if (&entry - TcpConns == HTTP_Connection) HTTP_Busy = 0;
    } else {
      entry.life = std::uint16_t(entry.life - 1);
    }
  }
  AgeUdpSockets();
}

void SocketAgeingTick() {
  if (Port3IsSlave != 1 || StartUpComplete != 1) return;
  // A reload of 1000 takes 1000 ticks to reach 0 and one more to run the pass, so passes come
  // every 1001 ticks.
  if (ageingCount != 0) {
    ageingCount = std::uint16_t(ageingCount - 1);
  } else {
    fUpdateSocketStatus();
  }
}

}  // namespace orvek::firmware::net

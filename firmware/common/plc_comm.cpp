#include "firmware/common/plc_comm.h"

#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "firmware/common/slave_port.h"
#include "firmware/common/variant.h"
#include "formats/feature_records.h"
#include "formats/node_records.h"

extern "C" {
char Scrsvruser_Name[15] = {};
char ScrsvrPassword[6] = {};
std::uint8_t NodesForPort3 = 0;
std::uint16_t PLCSCANDELAYCNT = 0;
std::uint16_t PLCRESPONSETIME = 0;
}

#define ORVEK_DEFINE_ASCII_STATE(type, name) volatile type name = 0;
extern "C" {
ORVEK_ASCII_DRIVER_STATE(ORVEK_DEFINE_ASCII_STATE, 1)
ORVEK_ASCII_DRIVER_STATE(ORVEK_DEFINE_ASCII_STATE, 2)
}
#undef ORVEK_DEFINE_ASCII_STATE

namespace orvek::firmware {

namespace {

/// The most a first probe pass may take, whatever the nodes' time-outs: 10-ms steps.
constexpr std::uint32_t kLongestAttach = 6000;

/// A port's driver entries, by the names that the driver objects give them.
struct DriverEntries {
  void (*start)();
  void (*everyTick)();
  void (*everyTenMilliseconds)();
};
void PutLe16(std::uint8_t* bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr DriverEntries kDrivers[kSerialPlcPorts] = {
    {StartCommPlc1, Com1DelayTask, Driver1Retry},
    {StartCommPlc2, Com2DelayTask, Driver2Retry},
};

/// Set once a port's driver has started: the tick reaches its driver only from then on.
volatile std::uint8_t started[kPlcPorts] = {};
/// The driver of the Ethernet port, from its first node.
std::uint8_t ethernetPlcId = 0;

/// What the port does now: pass-through takes a PLC port over while it lasts.
formats::PortFunction FunctionOf(int port) {
  return static_cast<formats::PortFunction>(serialPorts[port - 1].protocol);
}

/// The port's first PLC node, whose descriptor says which driver it runs.
const formats::NodeRecord* FirstNodeOn(int port) {
  for (const formats::NodeRecord& node : Nodes()) {
    if (node.type != formats::NodeType::Own && static_cast<int>(node.port) == port) return &node;
  }
  return nullptr;
}

std::uint8_t PlcIdOf(int port) {
  const formats::NodeRecord* first = FirstNodeOn(port);
  return first != nullptr ? first->plc.plcCode : 0;
}

/// The port's last node record, whose line settings and power-on delay hold for the port.
const formats::NodeRecord* LastNodeOn(int port) {
  const formats::NodeRecord* last = nullptr;
  for (const formats::NodeRecord& node : Nodes()) {
    if (node.type != formats::NodeType::Own && static_cast<int>(node.port) == port) last = &node;
  }
  return last;
}

/// Waits `steps` of 10 ms, or until `done` says so, serving the PC link meanwhile.
template <typename Done>
void WaitServingPcLink(std::uint32_t steps, Done done) {
  const std::uint32_t start = board::TenMilliseconds();
  while (board::TenMilliseconds() - start < steps && !done()) {
    board::ToggleWdi();
    IbmCommunication();
    pclink::IbmComm();
    CheckEthComm();
    board::Idle();
  }
}

/// The longest a master's first probe of every node may take: each node's time-out for each send.
std::uint32_t AttachSteps(const PlcPort& port) {
  std::uint32_t steps = 0;
  for (unsigned i = 0; i < port.nodeCount; ++i) {
    const PlcNode& node = port.nodes[i];
    steps += (node.timeoutMs / 10u + 10u) * (node.retries + 1u);
  }
  return steps < kLongestAttach ? steps : kLongestAttach;
}

/// Waits for a master's first probe of every node, then keeps what it found for the screens.
void TakeFirstProbes(PlcPort& master, std::uint8_t plcId, PlcStart& result) {
  const int port = master.number;
  WaitServingPcLink(AttachSteps(master),
                    [&master] { return !master.attachPhase || master.pcModeDue != 0; });
  for (unsigned i = 0; i < master.nodeCount; ++i) {
    result.addresses[port - 1][i] = master.nodes[i].address;
  }
  result.ports[port - 1] = {
      .master = true,
      .present = master.plcPresent != 0,
      .nodes = std::span<const std::uint8_t>(result.addresses[port - 1], master.nodeCount),
      .attached = master.NodeAttached,
      .broadcast = master.broadcast.enabled,
      .plcId = plcId};
}

void StartPort(int port, PlcStart& result) {
  PortStart& shown = result.ports[port - 1];
  shown = {};
  if (FunctionOf(port) != formats::PortFunction::Plc) return;
  const formats::NodeRecord* first = FirstNodeOn(port);
  const formats::NodeRecord* last = LastNodeOn(port);
  serialPorts[port - 1].plcId = first != nullptr ? first->plc.plcCode : 0;
  if (last != nullptr) serialPorts[port - 1].line = LineOf(last->serial);
  const std::uint8_t delay = last != nullptr ? last->serial.powerOnDelaySeconds : 0;
  if (delay != 0) WaitServingPcLink(100u * delay, [] { return false; });

  PlcPort& master = PlcPortOf(port);
  master.nodes = board::PlcNodes(port);
  kDrivers[port - 1].start();
  started[port - 1] = 1;
  if (TablesOf(port).slave || master.driver == nullptr) return;
  // The result screens show which nodes answered the first probe.
  TakeFirstProbes(master, serialPorts[port - 1].plcId, result);
}

/// The Ethernet port's driver, without a power-on delay.
void StartEthernetPort(PlcStart& result) {
  if constexpr (kPlcPorts > 2) {
    result.ports[kPlcPorts - 1] = {};
    if (hardwareSettings.ports[kPlcPorts - 1] != formats::PortFunction::Plc) return;
    PlcPort& master = PlcPortOf(3);
    master.nodes = board::PlcNodes(3);
    ethernetPlcId = PlcIdOf(3);
    StartCommPlc3();
    started[kPlcPorts - 1] = 1;
    if (EthernetMasterRuns()) TakeFirstProbes(master, ethernetPlcId, result);
  }
}

/// Copies a counted text of at most `room` - 1 characters, ended by a zero; the rest of a longer
/// text is skipped. Returns the text's length, or -1 when the section ends inside it.
int TakeCountedText(std::span<const std::uint8_t> section, std::size_t& at, char* out,
                    std::size_t room) {
  if (at >= section.size()) return -1;
  const std::size_t length = section[at++];
  if (section.size() - at < length) return -1;
  const std::size_t kept = length < room - 1 ? length : room - 1;
  for (std::size_t i = 0; i < kept; ++i) out[i] = static_cast<char>(section[at + i]);
  out[kept] = 0;
  at += length;
  return static_cast<int>(length);
}

/// A section of the application, or an empty one when it does not lie within the image.
std::span<const std::uint8_t> CheckedSection(formats::Section section) {
  const std::span<const std::uint8_t> bytes = ApplicationHeader().SectionBytes(section);
  if (bytes.empty()) return {};
  if (ImageAt(ImageOffset(bytes.data()), static_cast<std::uint32_t>(bytes.size())) == nullptr) {
    return {};
  }
  return bytes;
}

/// What `GetAsciiInfo` reads and keeps of one port, by the port's numbered names.
struct AsciiPort {
  volatile unsigned short& txBytes;
  volatile unsigned short& stxBytes;
  volatile unsigned short& crcBytes;
  volatile unsigned short& etxBytes;
  volatile unsigned short& rxBytes;
  volatile unsigned short& rxOnBit;
  volatile unsigned short& rxEnableCoil;
  volatile unsigned short& responseBit;
  volatile unsigned short& responseCoil;
  volatile unsigned char& txIntegerData;
  volatile unsigned char& txDataType;
  volatile unsigned char& frameLength;
  volatile unsigned char& noSend;
  volatile unsigned short& recFrameLength;
  volatile unsigned char& currRxState;
  volatile unsigned char& prevRxState;
  volatile unsigned char& rxEnabled;
  volatile unsigned char& compareCount;
  volatile unsigned char& commTimeOut;
  volatile unsigned char& rxAfresh;
};

template <typename T>
volatile T& Shared(T& variable) {
  return const_cast<volatile T&>(variable);
}

#define ORVEK_ASCII_PORT(n)                                                             \
  AsciiPort {                                                                           \
    Shared(TxNoBytes##n), Shared(TXD_NoOfSTXBytes##n), Shared(TXD_NoOfCRCBytes##n),     \
        Shared(TXD_NoOfETXBytes##n), Shared(RxNoBytes##n), Shared(RXD_ON_bit##n),       \
        Shared(RxEnableBit##n), Shared(Response_Bit##n), Shared(Value_Response_Bit##n), \
        Shared(TXIntDataFlag##n), Shared(TXDataTypeFlag##n), FrameLength##n, NoSend##n, \
        RecFrameLength##n, CurrRxState##n, PrevRxState##n, RxEnabled##n, CompareCnt##n, \
        CommTimeOut##n, AsciiRxAfresh##n                                                \
  }

AsciiPort AsciiPortOf(int port) { return port == 2 ? ORVEK_ASCII_PORT(2) : ORVEK_ASCII_PORT(1); }

bool InternalCoilAt(unsigned number) {
  const std::uint8_t* coils = LadderMemory().InternalCoil;
  return number / 8 < sizeof(LadderMemory().InternalCoil) && (coils[number / 8] >> number % 8 & 1);
}

void SetInternalCoilAt(unsigned number) {
  std::uint8_t* coils = LadderMemory().InternalCoil;
  if (number / 8 < sizeof(LadderMemory().InternalCoil)) {
    coils[number / 8] = static_cast<std::uint8_t>(coils[number / 8] | 1u << number % 8);
  }
}

void KeepAsciiPort(int port) {
  AsciiPort ascii = AsciiPortOf(port);
  ascii.frameLength = static_cast<unsigned char>(ascii.txBytes - 1);
  ascii.noSend = ascii.txBytes + ascii.stxBytes + ascii.crcBytes + ascii.etxBytes == 1 ? 1 : 0;
  ascii.recFrameLength = ascii.rxBytes;
  if (ascii.rxOnBit == 1) {
    ascii.currRxState = InternalCoilAt(ascii.rxEnableCoil) ? 1 : 0;
    // Receiving starts afresh when the application's enable coil comes on.
    if (ascii.prevRxState == 0 && ascii.currRxState == 1) {
      // The driver drops what it had of a frame before this enabling. The drop is asked for
      // before reception is let in, so that a byte which comes between the two is not the
      // first of a frame that the drop then cuts.
      ascii.rxAfresh = 1;
      serialPorts[port - 1].counter = 0;
      ascii.rxEnabled = 1;
    }
    ascii.prevRxState = ascii.currRxState;
  }
  if (ascii.commTimeOut == 1 && ascii.responseBit == 1) SetInternalCoilAt(ascii.responseCoil);
  if (ascii.txIntegerData == 1) ascii.compareCount = ascii.txDataType == 1 ? 9 : 4;
}

/// The decimal digits of a data register, most significant first and padded with zeros.
void IntDataToAscii(int port, unsigned offset, unsigned char* out) {
  const AsciiPort ascii = AsciiPortOf(port);
  if (ascii.txIntegerData != 1) return;
  const std::uint8_t* data = LadderMemory().Data_Reg_Arry;
  const unsigned size = sizeof(LadderMemory().Data_Reg_Arry);
  const unsigned width = ascii.txDataType == 1 ? 4 : 2;
  std::uint32_t value = 0;
  if (ascii.txDataType <= 1 && offset + width <= size) {
    for (unsigned i = width; i-- > 0;) value = value << 8 | data[offset + i];
  }
  const unsigned digits = width == 4 ? 10 : 5;
  for (unsigned i = digits; i-- > 0;) {
    out[i] = static_cast<unsigned char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

bool IsPlcPort(int port) { return FunctionOf(port) == formats::PortFunction::Plc; }

void LoadEthernetNodes() {
  const board::EthernetPlcRoom room = board::EthernetNodes();
  NodesForPort3 = 0;
  for (const formats::NodeRecord& record : Nodes()) {
    if (record.type == formats::NodeType::Own || record.port != formats::Port::Ethernet) continue;
    const auto address = static_cast<std::uint8_t>(record.address.Get());
    if (NodesForPort3 < room.addresses.size()) room.addresses[NodesForPort3++] = address;
    if (address >= room.byAddress.size()) continue;
    const formats::EthernetLink& link = record.ethernet;
    EthernetNode& node = room.byAddress[address];
    for (int i = 0; i < 4; ++i) node.ip[i] = link.ipAddress[i];
    PutLe16(node.port, link.tcpPort.Get());
    const std::uint16_t delay = link.interFrameDelayMs.Get();
    const std::uint16_t response = link.responseTimeoutMs.Get();
    PLCSCANDELAYCNT = static_cast<std::uint16_t>((delay != 0 ? delay : 10) * 10);
    PLCRESPONSETIME = static_cast<std::uint16_t>((response != 0 ? response : 1000) / 10);
    PutLe16(node.scanDelay, PLCSCANDELAYCNT);
    PutLe16(node.responseTime, PLCRESPONSETIME);
  }
}

void StartPLCComm(PlcStart& result) {
  LoadEthernetNodes();
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (!IsPlcPort(port)) board::OpenForPcLink(port);
  }
  for (int port = 1; port <= kSerialPlcPorts; ++port) StartPort(port, result);
  if (ThisBuild().plc.readsMelsec) ReadMit_MelsecPtr();
  StartEthernetPort(result);
  // The application may stop the probes of failed nodes by these coils.
  for (const unsigned coil : kReattachCoils) SetSystemCoil(coil, true);
}

void ReadScrSvrPassPtr() {
  EnableScrSvrPass = 0;
  Scrsvruser_Name[0] = 0;
  ScrsvrPassword[0] = 0;
  if (!ReadScrSvrStatus()) return;
  const std::span<const std::uint8_t> section = CheckedSection(formats::Section::Login);
  std::size_t at = 0;
  const int name = TakeCountedText(section, at, Scrsvruser_Name, sizeof Scrsvruser_Name);
  const int password = TakeCountedText(section, at, ScrsvrPassword, sizeof ScrsvrPassword);
  EnableScrSvrPass = name > 0 && password > 0 ? 1 : 0;
}

void ReadMit_MelsecPtr() {
  const bool serial[kSerialPlcPorts] = {PlcIdOf(1) == formats::kPlcMelsecSerial,
                                        PlcIdOf(2) == formats::kPlcMelsecSerial};
  const bool ethernet = PlcIdOf(3) == formats::kPlcMelsecEthernet;
  if (!serial[0] && !serial[1] && !ethernet) return;
  // The login section lies between the sections before and the routes; its own length skips it.
  const std::span<const std::uint8_t> section = CheckedSection(formats::Section::Melsec);
  const board::MelsecTables tables = board::MelsecRoutes();
  for (std::size_t at = 0; section.size() - at >= sizeof(formats::MelsecRecord);
       at += sizeof(formats::MelsecRecord)) {
    const auto& record = formats::RecordAt<formats::MelsecRecord>(section.data() + at);
    const std::uint8_t* route = section.data() + at + 2;
    const std::size_t node = record.nodeAddress;
    if (record.port == formats::Port::Ethernet && ethernet) {
      if (tables.ethernet.size() < node * 5 + 5) continue;
      for (std::size_t i = 0; i < 5; ++i) tables.ethernet[node * 5 + i] = route[i];
    } else if ((record.port == formats::Port::Com1 && serial[0]) ||
               (record.port == formats::Port::Com2 && serial[1])) {
      const std::span<std::uint8_t> info =
          tables.serial[record.port == formats::Port::Com1 ? 0 : 1];
      if (info.size() < node * 2 + 2) continue;
      info[node * 2] = route[0];
      info[node * 2 + 1] = route[1];
    }
  }
}

void IbmCommunication() {
  static bool joined = false;
  switch (SupervisePassThrough()) {
    case PassThroughEvent::Running:
      // The ports carry the PC's bytes: their nodes count as absent until it ends.
      if (!joined) {
        for (int port = 1; port <= kSerialPlcPorts; ++port) {
          PlcPort& master = PlcPortOf(port);
          for (std::uint8_t& bits : master.NodeAttached) bits = 0;
          master.plcPresent = 0;
        }
      }
      joined = true;
      return;
    case PassThroughEvent::Ended:
      joined = false;
      for (int port = 1; port <= kSerialPlcPorts; ++port) {
        if (!started[port - 1] || !IsPlcPort(port)) continue;
        if (PlcPortOf(port).driver != nullptr) {
          PlcPortOf(port).pcMode = false;
          PlcPortOf(port).pcModeDue = 0;
          StartPolling(PlcPortOf(port));
        } else if (TablesOf(port).slave) {
          StartSlave(SlavePortOf(port));
        }
      }
      return;
    case PassThroughEvent::None:
      break;
  }
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    PlcPort& master = PlcPortOf(port);
    if (started[port - 1] && IsPlcPort(port) && master.driver != nullptr) {
      SupervisePort(master, serialPorts[port - 1].line);
    }
  }
}

bool EthernetMasterRuns() {
  if constexpr (kPlcPorts > 2) {
    const PlcPort& port = PlcPortOf(3);
    return started[kPlcPorts - 1] != 0 &&
           hardwareSettings.ports[kPlcPorts - 1] == formats::PortFunction::Plc &&
           !TablesOf(3).slave && port.driver != nullptr && port.transmit != nullptr &&
           ethernetPlcId != formats::kPlcAsciiCommunication;
  }
  return false;
}

bool EthernetMasterConfigured() {
  if constexpr (kPlcPorts > 2) {
    const std::uint8_t plcId = PlcIdOf(3);
    return hardwareSettings.ports[kPlcPorts - 1] == formats::PortFunction::Plc &&
           !TablesOf(kPlcPorts).slave && FirstNodeOn(3) != nullptr &&
           plcId != formats::kPlcAsciiCommunication;
  }
  return false;
}

void CheckEthComm() {
  if (!EthernetMasterRuns()) return;
  PlcPort& port = PlcPortOf(3);
  GiveUpLostAnswer(port);
  SupervisePort(port, {});
  std::uint8_t frame[kFrameRoom];
  const std::uint16_t length = TakeDueFrame(port, frame);
  // A frame that could not go out is sent again when its answer's time runs out.
  if (length != 0 && !port.transmit(port, std::span(frame, length))) RestartAnswerTime(port);
}

void ServComPlc3(std::span<const std::uint8_t> answer) {
  if (EthernetMasterRuns()) PlcAnswerReceived(PlcPortOf(3), answer);
}

void ForceRefreshFlags() {
  for (int port = 1; port <= kPlcPorts; ++port) {
    const bool plc = port <= kSerialPlcPorts ? IsPlcPort(port) : EthernetMasterRuns();
    if (!plc || PlcPortOf(port).plcPresent == 0) TablesOf(port).tagTableUpdated = 1;
  }
}

bool PlcPortsRefreshed() {
  for (const PortTables& port : portTables) {
    if (port.tagTableUpdated == 0) return false;
  }
  return true;
}

void ReadBroadCastInfo() {
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (started[port - 1] && PlcPortOf(port).driver != nullptr) ReadBroadcastInfo(PlcPortOf(port));
  }
}

void GetAsciiInfo() {
  const bool ascii[kSerialPlcPorts] = {serialPorts[0].plcId == formats::kPlcAsciiCommunication,
                                       serialPorts[1].plcId == formats::kPlcAsciiCommunication};
  if (!ascii[0] && !ascii[1]) return;
  ASCIICommunication_Call();
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (ascii[port - 1]) KeepAsciiPort(port);
  }
  // A frame received runs the port's ladder blocks here, outside the interrupt that took it.
  const struct {
    volatile unsigned char& frameIn;
    unsigned short& withBlocks;
    void (*run)();
  } kLadders[] = {{AsciiFrameIn1, EXEC_PLC_ASCII1, EXEC_ASCIICOM1_LADDER},
                  {AsciiFrameIn2, EXEC_PLC_ASCII2, EXEC_ASCIICOM2_LADDER}};
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    const auto& ladder = kLadders[port - 1];
    if (!ascii[port - 1] || ladder.frameIn == 0) continue;
    ladder.frameIn = 0;
    if (ladder.withBlocks == 1 && ladder.run != nullptr) ladder.run();
  }
}

void SendModbusSlaveResponses() {
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (started[port - 1] && TablesOf(port).slave) ServeSlaveFromMainLoop(SlavePortOf(port));
  }
}

void LoadNodeStatus() {
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (started[port - 1] && IsPlcPort(port)) LoadNodeStatus(PlcPortOf(port));
  }
  if (EthernetMasterRuns()) LoadNodeStatus(PlcPortOf(3));
}

void PlcPortsTick() {
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (started[port - 1] && IsPlcPort(port)) kDrivers[port - 1].everyTick();
  }
}

void PlcPortsTenMilliseconds() {
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (started[port - 1] && IsPlcPort(port)) kDrivers[port - 1].everyTenMilliseconds();
  }
}

void PlcPortsSecond() {
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    if (started[port - 1] && PlcPortOf(port).driver != nullptr) PlcSecond(PlcPortOf(port));
  }
  if (EthernetMasterRuns()) PlcSecond(PlcPortOf(3));
}

}  // namespace orvek::firmware

void IntDataToASCII1(unsigned int offset) {
  orvek::firmware::IntDataToAscii(1, offset, TXIntDataBuff1);
}
void IntDataToASCII2(unsigned int offset) {
  orvek::firmware::IntDataToAscii(2, offset, TXIntDataBuff2);
}

#include "firmware/net/down_up.h"

#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/messages.h"
#include "firmware/common/variant.h"
#include "firmware/net/controller.h"
#include "firmware/net/frame.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"
#include "formats/down_up.h"
#include "formats/flash_map.h"
#include "formats/hand_over.h"
#include "formats/pc_link.h"

namespace orvek::firmware::net {

formats::DownUpStartFrame rFrame;
volatile std::uint8_t flag_downup = 0;
volatile std::uint8_t IsDownloadStart = 0;
volatile std::uint8_t EthRestartFlag = 0;

namespace {

using formats::DownUpType;
using formats::FontSize;
using formats::kDownUpFrameData;

constexpr std::uint16_t kStartFrameBytes = sizeof(formats::DownUpStartFrame);
constexpr std::uint16_t kInfoFrameBytes = sizeof(formats::UploadInfoFrame);
constexpr TextPlace kUploadText = {3, 3, FontSize::Font10x14};
constexpr TextPlace kEraseText = {3, 3, FontSize::Font5x7};

enum Step : std::uint8_t {
  WaitingForStart = 0,
  Transferring = 1,
  LastFrameSent = 2,
  Ending = 3,
  Ended = 4
};

/// The area being uploaded: where it is read, its length and the frames sent of it.
struct Transfer {
  const std::uint8_t* FILE1 = nullptr;
  std::uint32_t FILE_SIZE = 0;
  std::uint32_t NUM_OF_FRAME = 0;
  std::uint32_t offset = 0;
  std::uint32_t FrameNo = 0;
  bool logger = false;
};
Transfer transfer;

std::uint8_t StartFrameBuff[kInfoFrameBytes];
/// On a word boundary, as the frames read from the flash and `TCPAPPDATA` are: it is copied twice
/// a frame, a word at a time.
alignas(4) std::uint8_t RxBuff[kDownUpFrameData + 1];
/// The last answer and its connection: a repeated segment of the PC gets it again, whichever it
/// was, on that connection only.
const std::uint8_t* lastAnswer = nullptr;
std::uint16_t lastLength = 0;
std::uint16_t lastConnection = kNoConnection;
/// When the PC was last heard on the upload port; the interrupt writes it.
volatile std::uint32_t lastHeard = 0;

void Answer(const std::uint8_t* data, std::uint16_t length) {
  lastAnswer = data;
  lastLength = length;
  lastConnection = tcpconn;
  TCPSend(data, length);
}

template <std::size_t N>
void Answer(const std::array<std::uint8_t, N>& answer) {
  Answer(answer.data(), N);
}

bool RestartsAfter(DownUpType type) {
  using enum DownUpType;
  return type == Application || type == Fonts || type == Ladder || type == LadderAfterFirmware ||
         type == LoggedDataInFlash;
}

const formats::FlashArea* AreaOf(DownUpType type) {
  const formats::FlashMap& map = *ThisBuild().flash;
  switch (type) {
    case DownUpType::Firmware:
      return &map.firmware;
    case DownUpType::Application:
    case DownUpType::ApplicationWithMore:
      return &map.application;
    case DownUpType::Fonts:
      return &map.fonts;
    case DownUpType::Ladder:
    case DownUpType::LadderAfterFirmware:
      return &map.ladder;
    default:
      return nullptr;
  }
}

/// Chooses what a start frame of types 1 to 8 uploads: false when there is nothing to send, an
/// erased area or a stored length that its area cannot hold.
bool SelectArea(DownUpType type) {
  if (type == DownUpType::LoggedDataInRam) {
    logger::RefreshStop_Logging();
    transfer = {.FILE1 = board::LoggerRam(), .FILE_SIZE = formats::kLoggerRamSize, .logger = true};
    return transfer.FILE1 != nullptr;
  }
  if (type == DownUpType::LoggedDataInFlash) {
    const std::uint32_t start = DetectFlashLogDataStart();
    if (start == 0) return false;
    transfer = {.FILE1 = board::Flash(start),
                .FILE_SIZE = DetectLogDataLength() - formats::kLoggerRamSize,
                .logger = true};
    return true;
  }
  const formats::FlashArea* area = AreaOf(type);
  if (area == nullptr || !area->hasTrailer) return false;
  const std::uint32_t length =
      formats::RecordAt<formats::AreaTrailer>(board::Flash(area->TrailerAddress())).length;
  if (length > area->Capacity()) return false;
  transfer = {.FILE1 = board::Flash(area->start), .FILE_SIZE = length};
  return true;
}

/// Erases the logged data and restarts, without an answer: the PC only waits.
[[noreturn]] void EraseLogger() {
  ShowTransferMessages();
  ClearScreen();
  logger::ReadLoggerInfoPowerUp();
  ShowText(kEraseText, "Erasing Logger Memory");
  ClearMemOk = Guard::Go;
  board::ToggleWdi();
  const bool erased = logger::Clear_Memory();
  board::ToggleWdi();
  // A flash that refused the erase leaves the first text standing: no success is claimed.
  if (erased) {
    ClearScreen();
    ShowText(kEraseText, "Erasing Completed Successfully");
  }
  board::StopInterrupts();
  MaskEthernetInterrupts();
  board::Restart();
}

void OnStartFrame(const std::uint8_t* data) {
  rFrame = formats::RecordAt<formats::DownUpStartFrame>(data);
  // Downloads are taken on the download port only, by the boot loader.
  if (formats::DownUpDirection{rFrame.direction.Get()} == formats::DownUpDirection::Download) {
    Tcpflags = tcp_event::kClose;
    return;
  }
  const DownUpType type{rFrame.type};
  if (rFrame.product != formats::kUploadProduct && type != DownUpType::EraseLogger) {
    return Answer(formats::kDownUpError);
  }
  bDownloadInProgress = 1;
  if (type == DownUpType::EraseLogger) EraseLogger();
  if (type == DownUpType::Nothing) return;
  if (!SelectArea(type)) return Answer(formats::kDownUpError);
  IsDownloadStart = 1;
  flag_downup = Transferring;
  transfer.offset = 0;
  transfer.FrameNo = 0;
  Answer(formats::kDownUpOk);
}

// The 16-bit field after the leading 1 is the last frame's data plus its trailing byte; the
// logger's uploads announce 1 there.
void SendInfoFrame() {
  const std::uint32_t length = transfer.FILE_SIZE;
  transfer.NUM_OF_FRAME = formats::DownUpFrames(length);
  const formats::UploadInfoFrame info = {
      .lastFrame = transfer.logger ? 1 : std::uint16_t(length % kDownUpFrameData + 1),
      .byteCount = length,
      .frameCount = transfer.NUM_OF_FRAME};
  const auto* bytes = formats::StartOf(info);
  for (std::uint16_t i = 0; i < kInfoFrameBytes; ++i) StartFrameBuff[i] = bytes[i];
  Answer(StartFrameBuff, kInfoFrameBytes);
  if (transfer.NUM_OF_FRAME == 0) flag_downup = LastFrameSent;
}

void SendFrame() {
  const std::uint32_t left = transfer.FILE_SIZE - transfer.offset;
  const std::uint16_t length = std::uint16_t(left < kDownUpFrameData ? left : kDownUpFrameData);
  const std::uint8_t* from = transfer.FILE1 + transfer.offset;
  Copy(from, RxBuff, length);
  RxBuff[length] = 0;
  Answer(RxBuff, std::uint16_t(length + 1));
  transfer.offset += length;
  if (transfer.FrameNo == transfer.NUM_OF_FRAME) flag_downup = LastFrameSent;
}

bool IsOk(const std::uint8_t* data, std::uint16_t length) {
  return length >= 2 && data[0] == 'O' && data[1] == 'K';
}

}  // namespace

void InitDownUpServ() {
  TCPInit();
  downloadRestart = Download_Restart;
  downloadRepeatSend = DownloadRepeatSend;
  TCPListen(DownloadPort, DownUpTCPFunction);
  TCPListen(std::uint16_t(DownloadPort + 1), DownUpTCPFunction);
  flag_downup = WaitingForStart;
  EthRestartFlag = 0;
  IsDownloadStart = 0;
  lastAnswer = nullptr;
  lastLength = 0;
  lastConnection = kNoConnection;
}

void Download_Restart() {
  board::StopInterrupts();
  // The boot loader takes over a lit screen and a silent buzzer.
  board::SetBacklight(true);
  board::SetBuzzer(false);
  board::ToggleWdi();
  formats::EthernetHandOver& handOver = board::EthernetHandOverArea();
  Copy(BUFFER, handOver.frame, formats::EthernetHandOver::kFrameBytes);
  Copy(OrvekIPAddr, handOver.address, 4);
  Copy(SubnetMask, handOver.subnetMask, 4);
  Copy(LanGateway, handOver.gateway, 4);
  ClearScreenBLACK();
  board::EnterBootLoader(formats::kHandOverEthernetDownload, board::PcLinkPort());
}

void DownloadRepeatSend() {
  if (lastLength != 0 && tcpconn == lastConnection) TCPSend(lastAnswer, lastLength);
}

void DownUpTCPFunction() {
  const bool data = (Tcpflags & tcp_event::kData) != 0;
  if (data) lastHeard = board::TenMilliseconds();
  // A segment of ours that was lost: the same answer goes again.
  if (Tcpflags == tcp_event::kResend) return DownloadRepeatSend();
  const std::uint8_t* payload = TCPAPPDATA();
  // A start frame starts over, whatever came before.
  if (data && DataLen == kStartFrameBytes) {
    flag_downup = WaitingForStart;
    EthRestartFlag = 0;
  }
  switch (flag_downup) {
    case LastFrameSent:
      flag_downup = Ending;
      return;
    case Ending:
      if (RestartsAfter(DownUpType{rFrame.type})) {
        rFrame.type = 0;
        EthRestartFlag = 1;
      }
      flag_downup = Ended;
      return;
    case Ended:
      return;
    default:
      break;
  }
  if (!data) return;
  if (flag_downup == WaitingForStart) {
    if (DataLen == kStartFrameBytes) OnStartFrame(payload);
    return;
  }
  if (!IsOk(payload, DataLen)) return;
  if (transfer.FrameNo == 0) {
    SendInfoFrame();
  } else if (flag_downup == Transferring) {
    SendFrame();
  }
  transfer.FrameNo += 1;
}

void CheckEthDownload() {
  if (IsDownloadStart != 1) return;
  ShowTransferMessages();
  ClearScreen();
  ShowText(kUploadText, "Uploading over Ethernet");
  lastHeard = board::TenMilliseconds();
  UnmaskEthernetReceive();
  // A PC that went away leaves the panel here no longer than the silence allows.
  while (EthRestartFlag != 1 && board::TenMilliseconds() - lastHeard < kDownUpSilenceTenMs) {
    board::ToggleWdi();
    StepTcpTimerWhenDue();
    board::Idle();
  }
  board::StopInterrupts();
  MaskEthernetInterrupts();
  board::Restart();
}

}  // namespace orvek::firmware::net

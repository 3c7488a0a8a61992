// The PC's commands over USB, and the uploads that they start. A command is one bulk packet from
// endpoint 2, answered, where it is answered, with one byte on endpoint 1. An upload's packets go
// out from the endpoint-1 interrupt, the next each time the host has taken the last; the main
// loop only shows the screen and sends the length that comes first.
#include <algorithm>
#include <span>

#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/messages.h"
#include "firmware/common/variant.h"
#include "formats/flash_map.h"
#include "formats/hand_over.h"
#include "formats/pc_link.h"
#include "formats/usb_device.h"
#include "raster/palette.h"

namespace orvek::firmware::board760 {
namespace {

using formats::PcLinkCommand;

/// Where the PC's commands have got to. A restart goes back to `Idle`, and so does a command that
/// `Idle` takes while a handshake waits for its next packet: a PC gone before it had finished
/// leaves the next one to start again.
enum class Activity : std::uint8_t {
  Idle = 0,
  UploadAsked = 1,
  Confirmed = 2,
  SendingApplication = 3,
  LoggedDataAsked = 4,
  SendingLoggedData = 5,
  EraseAsked = 16,
};

/// What the endpoint-1 interrupt sends each time the host has taken a packet.
enum class TxState : std::uint8_t {
  Idle = 0,
  Application = 1,
  ApplicationSent = 2,
  LoggedData = 3
};

constexpr std::uint32_t kPacket = formats::kUsbUploadPacketSize;
constexpr TextPlace kFirstLine = {1, 1, formats::FontSize::Font7x14};
constexpr TextPlace kSecondLine = {1, 2, formats::FontSize::Font7x14};

// The endpoint interrupts write these; the main loop reads them in `CheckUsbComm`.
volatile Activity _bUsbActivityStatus = Activity::Idle;
volatile TxState _bUsbTxState = TxState::Idle;
volatile std::uint8_t _bUsbUploadInProgress = 0;
volatile std::uint32_t _dwUsbTxCounter = 0;
volatile std::uint32_t _dwUsbUploadAppSize = 0;
volatile std::uint8_t _bUsbFlashDataUpload = 0;
volatile std::uint32_t _dwUsbFlashStartPointer = 0;
volatile std::uint8_t ClearLogAtPowerOn = 0;
/// Moves on with every packet that the host takes or sends, so that a PC gone away is noticed.
volatile std::uint32_t hostActivity = 0;

bool IsOne(std::span<const std::uint8_t> packet, std::uint8_t byte) {
  return packet.size() == 1 && packet[0] == byte;
}
bool IsOne(std::span<const std::uint8_t> packet, PcLinkCommand command) {
  return IsOne(packet, static_cast<std::uint8_t>(command));
}

/// The application's length as its trailer holds it; an erased area, or a length that the area
/// cannot hold, has nothing to send.
std::uint32_t ApplicationLength() {
  const formats::FlashArea& area = ThisBuild().flash->application;
  const std::uint32_t stored =
      formats::RecordAt<formats::AreaTrailer>(board::Flash(area.TrailerAddress())).length;
  return stored <= area.Capacity() ? stored : 0;
}

/// The logged data's RAM pages and flash pages; a size code that means nothing counts as 0.
std::uint32_t LoggedDataCode() {
  return loggerSizeCode < formats::kLoggerSizeCodes ? loggerSizeCode : 0;
}
std::uint32_t LoggedDataLength() {
  return formats::kLoggerRamSize + ThisBuild().flash->loggerSizes[LoggedDataCode()];
}
std::uint32_t LoggedDataFlashStart() {
  const formats::FlashMap& map = *ThisBuild().flash;
  return map.loggerEnd - map.loggerSizes[LoggedDataCode()];
}

/// The screens of an upload and an erase: the firmware's paper colour on black.
void ShowUsbText(TextPlace place, std::string_view text) {
  ShowText(place, text, MessagePaper(), raster::kBlack);
}

// From the main loop: the USB interrupt's handlers select endpoints of their own, so they wait
// until endpoint 1 has its packet.
void SendLength(std::uint32_t length) {
  const std::uint8_t bytes[4] = {std::uint8_t(length), std::uint8_t(length >> 8),
                                 std::uint8_t(length >> 16), std::uint8_t(length >> 24)};
  INT_Disable(source::kUsb);
  USB_EP1Tx(bytes);
  INT_Enable(source::kUsb);
}

[[noreturn]] void StartUsbDownload(std::uint8_t command) {
  ShowTransferMessages();
  ClearScreenBLACK();
  board::SetBacklight(true);
  board::SetBuzzer(false);
  board::EnterBootLoader(command, formats::HandOverPort::Usb);
}

[[noreturn]] void EraseAndRestart() {
  ShowTransferMessages();
  ClearScreen();
  ClearScreenBLACK();
  logger::ReadLoggerInfoPowerUp();
  ShowUsbText(kFirstLine, "Erasing Logger Memory");
  ClearMemOk = Guard::Go;
  board::ToggleWdi();
  const bool erased = EraseLoggerMemory();
  board::ToggleWdi();
  // A flash that refused the erase leaves the first text standing: no success is claimed.
  if (erased) ShowUsbText(kFirstLine, "Erasing Completed successfully");
  ClearLogAtPowerOn = 0;
  board::Restart();
}

void StartLoggedData() {
  logger::RefreshStop_Logging();
  _dwUsbTxCounter = 0;
  _bUsbFlashDataUpload = 0;
  _dwUsbUploadAppSize = LoggedDataLength();
  _dwUsbFlashStartPointer = LoggedDataFlashStart();
  _bUsbTxState = TxState::LoggedData;
}

void SendPacket(const std::uint8_t* bytes) { USB_EP1Tx({bytes, kPacket}); }

bool StartsAnExchange(std::span<const std::uint8_t> packet) {
  return packet.size() == 1 &&
         (formats::IsDownloadCommand(packet[0]) || IsOne(packet, PcLinkCommand::Upload) ||
          IsOne(packet, PcLinkCommand::EraseLogger));
}

bool AwaitsHandshake(Activity activity) {
  return activity == Activity::UploadAsked || activity == Activity::Confirmed ||
         activity == Activity::EraseAsked;
}

}  // namespace

std::optional<std::uint8_t> USB_Command(std::span<const std::uint8_t> packet) {
  hostActivity = hostActivity + 1;
  if (AwaitsHandshake(_bUsbActivityStatus) && StartsAnExchange(packet)) {
    _bUsbUploadInProgress = 0;
    ClearLogAtPowerOn = 0;
    _bUsbActivityStatus = Activity::Idle;
  }
  switch (_bUsbActivityStatus) {
    case Activity::Idle:
      if (packet.size() == 1 && formats::IsDownloadCommand(packet[0])) StartUsbDownload(packet[0]);
      if (IsOne(packet, PcLinkCommand::Upload)) {
        _bUsbActivityStatus = Activity::UploadAsked;
        return formats::AnswerTo(PcLinkCommand::Upload, formats::Speaker::Firmware);
      }
      // The erase is answered as on a serial port, and starts with the handshake word.
      if (IsOne(packet, PcLinkCommand::EraseLogger)) {
        _bUsbActivityStatus = Activity::EraseAsked;
        ClearLogAtPowerOn = 1;
        return formats::AnswerTo(PcLinkCommand::EraseLogger, formats::Speaker::Firmware);
      }
      break;
    case Activity::UploadAsked:
      if (std::ranges::equal(packet, formats::kTevoWord)) {
        _bUsbActivityStatus = Activity::Confirmed;
        _bUsbUploadInProgress = 1;
        return static_cast<std::uint8_t>(PcLinkCommand::Upload);
      }
      break;
    case Activity::Confirmed:
      if (IsOne(packet, formats::kFrameAccepted)) {
        _bUsbActivityStatus = Activity::SendingApplication;
        _dwUsbTxCounter = 0;
        _dwUsbUploadAppSize = ApplicationLength();
        _bUsbTxState = TxState::Application;
      }
      break;
    case Activity::SendingApplication:
      if (IsOne(packet, formats::kEndOfSession)) board::Restart();
      if (IsOne(packet, formats::kLoggedDataRequest)) {
        // What is left of the application stays unsent: its packets would mix with the answer.
        _bUsbTxState = TxState::ApplicationSent;
        _bUsbActivityStatus = Activity::LoggedDataAsked;
        return formats::kLoggedDataRequest;
      }
      break;
    case Activity::LoggedDataAsked:
      _bUsbActivityStatus = Activity::SendingLoggedData;
      StartLoggedData();
      break;
    case Activity::SendingLoggedData:
      if (IsOne(packet, formats::kEndOfSession)) board::Restart();
      break;
    case Activity::EraseAsked:
      if (ClearLogAtPowerOn && std::ranges::equal(packet, formats::kTevoWord)) EraseAndRestart();
      break;
  }
  return std::nullopt;
}

// The application goes out in whole packets, as many as its length needs; the logged data reads
// the RAM pages, then the flash pages.
void USB_EP1Load() {
  hostActivity = hostActivity + 1;
  switch (_bUsbTxState) {
    case TxState::Application: {
      if (_dwUsbTxCounter >= _dwUsbUploadAppSize) {
        _bUsbTxState = TxState::ApplicationSent;
        return;
      }
      SendPacket(board::Flash(ThisBuild().flash->application.start) + _dwUsbTxCounter);
      _dwUsbTxCounter = _dwUsbTxCounter + kPacket;
      return;
    }
    case TxState::LoggedData: {
      if (_dwUsbTxCounter >= _dwUsbUploadAppSize) {
        _bUsbTxState = TxState::Idle;
        return;
      }
      if (_bUsbFlashDataUpload) {
        SendPacket(board::Flash(_dwUsbFlashStartPointer) + _dwUsbTxCounter);
        _dwUsbTxCounter = _dwUsbTxCounter + kPacket;
        return;
      }
      SendPacket(board::LoggerRam() + _dwUsbTxCounter);
      _dwUsbTxCounter = _dwUsbTxCounter + kPacket;
      if (_dwUsbTxCounter >= formats::kLoggerRamSize) {
        _bUsbFlashDataUpload = 1;
        _dwUsbTxCounter = 0;
        _dwUsbUploadAppSize = _dwUsbUploadAppSize - formats::kLoggerRamSize;
      }
      return;
    }
    case TxState::Idle:
    case TxState::ApplicationSent:
      return;
  }
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

// Once the application's upload has started the panel does nothing else: only the USB and the
// tick, whose time watches for a PC that has gone away, interrupt it.
void CheckUsbComm() {
  using namespace board760;
  if (!ThisBuild().usb || !_bUsbUploadInProgress || _bUsbTxState != TxState::Application) return;
  board::StopInterrupts();
  board::StartTickAlone();
  INT_Enable(source::kUsb);
  board::ResetWatchDog();
  ShowTransferMessages();
  ClearScreenBLACK();
  ShowUsbText(kFirstLine, "Uploading Application");
  ShowUsbText(kSecondLine, "over USB");
  SendLength(_dwUsbUploadAppSize);
  bool loggedDataShown = false;
  std::uint32_t seen = hostActivity;
  std::uint32_t since = board::TenMilliseconds();
  for (;;) {
    if (!loggedDataShown && _bUsbTxState == TxState::LoggedData) {
      loggedDataShown = true;
      ClearScreenBLACK();
      ShowUsbText(kFirstLine, "Uploading Data                ");
      SendLength(_dwUsbUploadAppSize);
    }
    if (hostActivity != seen) {
      seen = hostActivity;
      since = board::TenMilliseconds();
    } else if (board::TenMilliseconds() - since >= ThisBuild().pcLink.uploadSilence) {
      board::EnterBootLoader(formats::kHandOverNothing, formats::HandOverPort::Usb);
    }
    board::Idle();
  }
}

}  // namespace orvek::firmware::board

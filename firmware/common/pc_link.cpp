#include "firmware/common/pc_link.h"

#include <algorithm>

#include "firmware/common/board.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/messages.h"
#include "firmware/common/upload.h"
#include "firmware/common/variant.h"
#include "formats/pc_link.h"

namespace orvek::firmware::pclink {

volatile Handshake handshakes[2];

namespace {

using formats::PcLinkCommand;

constexpr formats::HandOverPort kPortCodes[] = {formats::HandOverPort::Com1,
                                                formats::HandOverPort::Com2};

bool IsComplete(const volatile Handshake& handshake) {
  if (handshake.count != formats::kTevoWord.size()) return false;
  for (std::size_t i = 0; i < formats::kTevoWord.size(); ++i) {
    if (handshake.characters[i] != formats::kTevoWord[i]) return false;
  }
  return true;
}

struct Announcement {
  PcLinkCommand command;
  Message message;
};

constexpr Announcement kDownloads[] = {
    {PcLinkCommand::Firmware, Message::ReceivingFirmware},
    {PcLinkCommand::Application, Message::ReceivingApplication},
    {PcLinkCommand::Fonts, Message::ReceivingFonts},
    {PcLinkCommand::Ladder, Message::ReceivingLadder},
};

void Announce(const MessageLayout& layout, std::uint8_t command) {
  for (const Announcement& download : kDownloads) {
    if (download.command == PcLinkCommand{command}) {
      DispMsg(layout.transferFirst, download.message);
      DispMsg(layout.transferSecond, Message::OnPcPort);
    }
  }
  if (PcLinkCommand{command} == PcLinkCommand::NetworkSettings) {
    ShowText(layout.transferFirst, "Receiving Ethernet Settings");
    DispMsg(layout.transferSecond, Message::OnPcPort);
  }
}

}  // namespace

namespace {

bool Answers(std::uint8_t byte) {
  if (formats::IsDownloadCommand(byte) || PcLinkCommand{byte} == PcLinkCommand::Upload) return true;
  const PcLinkVariant& link = ThisBuild().pcLink;
  if (PcLinkCommand{byte} == PcLinkCommand::NetworkSettings && !link.networkSettings) return false;
  return link.otherCommands && formats::IsPcLinkCommand(byte);
}

}  // namespace

int Receive(volatile Handshake& handshake, std::uint8_t byte) {
  if (Answers(byte)) {
    handshake.command = byte;
    handshake.count = 0;
    return static_cast<std::uint8_t>(byte + 2);
  }
  if (handshake.count < formats::kTevoWord.size()) {
    handshake.characters[handshake.count] = byte;
    handshake.count = static_cast<std::uint8_t>(handshake.count + 1);
  }
  return -1;
}

std::optional<Request> IBM_Download_Check() {
  for (int port = 1; port <= 2; ++port) {
    const volatile Handshake& handshake = handshakes[port - 1];
    if (!IsComplete(handshake)) continue;
    board::SilencePort(port);
    return Request{handshake.command, kPortCodes[port - 1]};
  }
  return std::nullopt;
}

void IbmComm() {
  const std::optional<Request> request = IBM_Download_Check();
  if (!request) return;

  board::SetBacklight(true);
  board::SetBuzzer(false);
  board::StopInterrupts();
  ShowTransferMessages();

  const MessageLayout& layout = ThisBuild().messages;
  std::uint32_t handOver = request->command;
  if (layout.announcesDownloads) {
    ClearScreen();
    Announce(layout, request->command);
  }
  if (PcLinkCommand{request->command} == PcLinkCommand::EraseLogger) {
    ClearScreen();
    ShowText(layout.erase, "Erasing Logger Memory");
    ClearMemOk = Guard::Go;
    board::ToggleWdi();
    const bool erased = EraseLoggerMemory();
    board::ToggleWdi();
    // A flash that refused the erase leaves the first text standing: no success is claimed.
    if (erased) ShowText(layout.erase, "Erasing Completed Successfully");
  }
  if (PcLinkCommand{request->command} == PcLinkCommand::Upload) {
    handOver = formats::kHandOverNothing;
    board::StartTickAlone();
    board::ResetWatchDog();
    Upload_Application(request->port);
    board::StopInterrupts();
  }
  board::EnterBootLoader(handOver, request->port);
}

}  // namespace orvek::firmware::pclink

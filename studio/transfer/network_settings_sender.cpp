#include "studio/transfer/network_settings_sender.h"

#include "formats/pc_link.h"

namespace orvek::transfer {
namespace {

using formats::PcLinkCommand;
using formats::Speaker;

constexpr int kAnswerMs = 10000;

}  // namespace

// A panel already in its boot loader answers the command itself, without the handshake.
Status SendNetworkSettings(TransferSession& session, const formats::NetworkSettingsBlock& block) {
  constexpr auto command = std::uint8_t(PcLinkCommand::NetworkSettings);
  session.GetLink().DiscardInput();
  if (!session.WriteTransferBytes(command)) return Failure("Error in Sending data to Com Port");
  std::optional<std::uint8_t> answer = session.ReadHandshakeAnswer(command, kAnswerMs);
  if (answer == formats::AnswerTo(PcLinkCommand::NetworkSettings, Speaker::Firmware)) {
    if (!session.WriteTransferBytes(formats::kTevoWord)) {
      return Failure("Error in Sending data to Com Port");
    }
    answer = session.ReadHandshakeAnswer(command, kAnswerMs);
  }
  if (answer != formats::AnswerTo(PcLinkCommand::NetworkSettings, Speaker::BootLoader)) {
    return Failure("Orvek is not responding.");
  }
  formats::NetworkSettingsFrame frame{.block = block};
  frame.check = formats::CheckByte({formats::StartOf(frame.block), sizeof frame.block});
  if (!session.WriteTransferBytes({formats::StartOf(frame), sizeof frame})) {
    return Failure("Error in Sending data to Com Port");
  }
  if (session.ReadTransferAnswer(kAnswerMs) != std::uint8_t(formats::SetupAnswer::Go)) {
    return Failure("The unit did not take the network settings.");
  }
  return {};
}

}  // namespace orvek::transfer

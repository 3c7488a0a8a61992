/*
 * Checks network settings typed as text and hands them to a panel over the session's link.
 * ParseNetworkSettings builds the block, or nothing if a field is wrong. SendNetworkSettings then
 * brings the panel to its boot loader's answer, sends the block with a check byte and waits for
 * the go-ahead; a step that fails ends the exchange with its own text.
 */
#include "studio/transfer/network_settings_sender.h"

#include "formats/pc_link.h"

namespace orvek::transfer {
namespace {

using formats::PcLinkCommand;
using formats::Speaker;

constexpr int kAnswerMs = 10000;

/// A number of one to `digits` decimal digits, up to `largest`.
std::optional<unsigned> NumberOf(std::string_view text, std::size_t digits, unsigned largest) {
  // The length limit also keeps the sum below from overflowing: five digits reach 99999 at most.
  // Leading zeros are accepted, so "007" is 7, but signs and spaces are not.
  if (text.empty() || text.size() > digits) return std::nullopt;
  unsigned number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + unsigned(c - '0');
  }
  if (number > largest) return std::nullopt;
  return number;
}

bool ReadAddress(std::string_view text, std::uint8_t (&address)[4]) {
  for (int i = 0; i < 4; ++i) {
    // The first three numbers must end at a dot, and the fourth takes all that is left. In
    // "1.2.3.4.5" the fourth is "4.5", which is refused for its dot. A refusal may leave `address`
    // partly filled, so the caller drops the block.
    const std::size_t dot = i < 3 ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return false;
    const std::optional<unsigned> octet = NumberOf(text.substr(0, dot), 3, 255);
    if (!octet) return false;
    address[i] = std::uint8_t(*octet);
    text.remove_prefix(i < 3 ? dot + 1 : dot);
  }
  return true;
}

}  // namespace

std::optional<formats::NetworkSettingsBlock> ParseNetworkSettings(std::string_view address,
                                                                  std::string_view mask,
                                                                  std::string_view gateway,
                                                                  std::string_view downloadPort,
                                                                  formats::AddressMode mode) {
  formats::NetworkSettingsBlock block;
  const std::optional<unsigned> port = NumberOf(downloadPort, 5, 65534);
  // `port` is tested for a value before it is read. Zero gets through NumberOf, so it is refused
  // here.
  if (!ReadAddress(address, block.address) || !ReadAddress(mask, block.subnetMask) ||
      !ReadAddress(gateway, block.gateway) || !port || *port == 0) {
    return std::nullopt;
  }
  block.downloadPort = std::uint16_t(*port);
  block.addressMode = std::uint8_t(mode);
  return block;
}

// A panel already in its boot loader answers the command itself, without the handshake.
Status SendNetworkSettings(TransferSession& session, const formats::NetworkSettingsBlock& block) {
  constexpr auto command = std::uint8_t(PcLinkCommand::NetworkSettings);
  session.GetLink().DiscardInput();
  if (!session.WriteTransferBytes(command)) return Failure("Error in Sending data to Com Port");
  std::optional<std::uint8_t> answer = session.ReadHandshakeAnswer(command, kAnswerMs);
  // The firmware's answer means one more step: the handshake word goes out and the command's
  // answer is read again. Whichever way it went, the boot loader's answer must be the last one,
  // and silence does not match it.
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
  // The check byte covers the block alone, so the block must be complete before this.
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

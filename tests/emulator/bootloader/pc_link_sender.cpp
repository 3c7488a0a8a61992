#include "tests/emulator/bootloader/pc_link_sender.h"

#include <algorithm>

namespace orvek::emulator::test {

using formats::PcLinkCommand;

void PcLinkSender::QueuePart(PcLinkCommand command, std::span<const std::uint8_t> image,
                             bool announce, std::uint16_t product, int spoiledFrame) {
  const auto code = std::uint8_t(command);
  if (announce) {
    Queue({code}, code);
  } else {
    Queue({}, code);
  }
  formats::DownloadSetupFrame setup;
  setup.productCode = product;
  setup.memoryCode = formats::MemoryCode(5);
  setup.imageLength = std::uint32_t(image.size());
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&setup);
  Queue({raw, raw + sizeof setup}, std::uint8_t(formats::SetupAnswer::Go));
  const std::uint8_t total = formats::CheckByte(image);
  if (command == PcLinkCommand::Firmware) Queue({total}, total);
  for (std::size_t at = 0; at < image.size(); at += formats::kSerialBlockSize) {
    const std::size_t length = std::min(formats::kSerialBlockSize, image.size() - at);
    std::vector<std::uint8_t> frame = {std::uint8_t(length), 0, 0};
    frame.insert(frame.end(), image.begin() + long(at), image.begin() + long(at + length));
    const bool spoiled = int(at / formats::kSerialBlockSize) == spoiledFrame;
    frame.push_back(
        std::uint8_t(formats::CheckByte(image.subspan(at, length)) ^ (spoiled ? 1 : 0)));
    Queue(std::move(frame), formats::kFrameAccepted);
  }
  Queue({formats::DownloadEndFrame::kMarker, total}, formats::DownloadEndFrame::kMarker);
}

void PcLinkSender::Start() { SendUntilAnswer(); }

void PcLinkSender::SendUntilAnswer() {
  while (!steps_.empty()) {
    Step& step = steps_.front();
    for (const std::uint8_t byte : step.send) receive_(byte);
    step.send.clear();
    if (step.answer) return;
    steps_.pop_front();
  }
}

void PcLinkSender::Transmitted(std::uint8_t byte, const SerialFrame&) {
  answers_.push_back(byte);
  if (steps_.empty() || !steps_.front().answer) {
    failure_ = "unexpected answer " + std::to_string(byte);
    return;
  }
  if (byte != *steps_.front().answer) {
    failure_ =
        "answer " + std::to_string(byte) + " instead of " + std::to_string(*steps_.front().answer);
    steps_.clear();
    return;
  }
  steps_.pop_front();
  SendUntilAnswer();
}

}  // namespace orvek::emulator::test

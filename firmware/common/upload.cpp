/*
 * Runs the panel's side of an upload as an exchange in which the PC's answers set the pace. Run
 * sends the command byte and the first application frame, then waits in Read, and each accepting
 * byte brings the next frame. A request for logged data switches the same object over to the
 * logger's memory, reusing the position and the running check. The session ends when the PC closes
 * it or refuses a frame.
 */
#include "firmware/common/upload.h"

#include <algorithm>

#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/messages.h"
#include "firmware/common/variant.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"

namespace orvek::firmware {
namespace {

using formats::HandOverPort;

class Upload {
 public:
  explicit Upload(HandOverPort port) : port_(port) {}

  void Run();

 private:
  // A port other than these two sends nothing.
  void Send(std::uint8_t byte) const {
    if (port_ == HandOverPort::Com1) board::SendAndDrain(1, byte);
    if (port_ == HandOverPort::Com2) board::SendAndDrain(2, byte);
  }

  std::uint8_t Read() const;
  void Send_Frame();
  void Upload_Data();
  void Send_Logdata_Frame();
  void SendEnd() const {
    Send(formats::UploadEndFrame::kMarker);
    Send(total_);
  }

  /// Sends `count` bytes from `bytes`, and returns their check.
  std::uint8_t SendBytes(const std::uint8_t* bytes, std::uint32_t count) const {
    // The check is the XOR of the bytes: 0x12 and 0x34 give 0x26.
    std::uint8_t check = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      Send(bytes[i]);
      check ^= bytes[i];
    }
    return check;
  }

  HandOverPort port_;
  // Offset of the next byte to send, in the application first and later in the logged data.
  std::uint32_t position_ = 0;
  // XOR of the frame checks so far, sent after the end marker.
  std::uint8_t total_ = 0;
  bool applicationComplete_ = false;
  bool loggedData_ = false;
  bool loggedDataComplete_ = false;
  std::uint32_t loggedLength_ = 0;
};

// The wait polls the receive register without sleeping: no interrupt comes with a byte, and the
// tick that would wake the processor comes further apart than two bytes that the PC sends back to
// back, of which the register holds one.
std::uint8_t Upload::Read() const {
  const int port = port_ == HandOverPort::Com2 ? 2 : 1;
  // Taken anew on every call, so the limit applies to the gap before each byte and not to the
  // whole session.
  const std::uint32_t start = board::TenMilliseconds();
  for (;;) {
    const int byte = board::TakeReceived(port);
    if (byte >= 0) return static_cast<std::uint8_t>(byte);
    // The unsigned difference stays right when the tick counter wraps.
    if (board::TenMilliseconds() - start >= ThisBuild().pcLink.uploadSilence) {
      board::EnterBootLoader(formats::kHandOverNothing, port_);
    }
  }
}

void Upload::Send_Frame() {
  const formats::FlashArea& area = ThisBuild().flash->application;
  const std::uint8_t* application = board::Flash(area.start);
  const std::uint32_t stored =
      formats::RecordAt<formats::AreaTrailer>(board::Flash(area.TrailerAddress())).length;
  // An absent application, or a length that its area cannot hold, has nothing to send.
  const std::uint32_t length = stored <= area.Capacity() ? stored : 0;

  Send(formats::UploadFrame::kDataLength & 0xFF);
  Send(formats::UploadFrame::kDataLength >> 8);
  // Frames are never shortened: two and a half frames of application go out as three full ones,
  // and a length of 0 still sends one.
  const std::uint8_t check = SendBytes(application + position_, formats::UploadFrame::kDataLength);
  position_ += formats::UploadFrame::kDataLength;
  Send(check);
  total_ ^= check;
  if (position_ >= length) {
    // The end marker follows the last frame directly, without waiting for the PC to accept it.
    SendEnd();
    applicationComplete_ = true;
  }
}

void Upload::Upload_Data() {
  ClearScreen();
  const formats::FontSize font = ThisBuild().messages.transferFirst.font;
  DispMsg({2, 3, font}, Message::SendingLogData);
  DispMsg({2, 4, font}, Message::OnPcPort);
  // The open pages get their counts, so that the PC reads every record; the restart after the
  // upload opens them again.
  logger::RefreshStop_Logging();
  // Logged data counts from its own start and carries its own total, so nothing of the
  // application's transfer may remain here.
  position_ = 0;
  total_ = 0;
  // Stays set for the rest of the session. A request that arrives before the application is
  // complete therefore abandons the remaining application frames.
  loggedData_ = true;
  // Cleared so that a repeated request sends the logged data again from its start.
  loggedDataComplete_ = false;
  Send(formats::kLoggedDataRequest);
  // Measured once per request, so the end stays put while the frames go out.
  loggedLength_ = DetectLogDataLength();
  Send_Logdata_Frame();
}

void Upload::Send_Logdata_Frame() {
  // Nothing lies beyond the logged data's end.
  if (loggedDataComplete_) return;
  Send(formats::LogDataFrame::kDataLength & 0xFF);
  Send(formats::LogDataFrame::kDataLength >> 8);
  // The size code goes between the length and the data, and neither check covers it.
  Send(loggerSizeCode);
  std::uint8_t check = 0;
  for (std::uint32_t i = 0; i < formats::LogDataFrame::kDataLength; ++i, ++position_) {
    const std::uint32_t flashStart = DetectFlashLogDataStart();
    // The logger's RAM comes first and its flash after it. Position kLoggerRamSize + 5 reads the
    // byte 5 past flashStart or, when flashStart is 0, byte 5 of the RAM again.
    const std::uint8_t byte = position_ < formats::kLoggerRamSize || flashStart == 0
                                  ? board::LoggerRam()[position_ % formats::kLoggerRamSize]
                                  : *board::Flash(flashStart + position_ - formats::kLoggerRamSize);
    Send(byte);
    check ^= byte;
  }
  Send(check);
  total_ ^= check;
  if (position_ >= loggedLength_) {
    SendEnd();
    loggedDataComplete_ = true;
  }
}

void Upload::Run() {
  ClearScreen();
  const MessageLayout& layout = ThisBuild().messages;
  const formats::FontSize font = layout.transferFirst.font;
  TextPlace first = layout.uploadAtTransferLines ? layout.transferFirst : TextPlace{2, 3, font};
  TextPlace second = layout.uploadAtTransferLines ? layout.transferSecond : TextPlace{2, 4, font};
  // Overrides both places chosen above.
  if (layout.uploadFromTop) {
    first = {0, 0, font};
    second = {0, 1, font};
  }
  if (layout.uploadText != nullptr) {
    ShowText(first, layout.uploadText);
  } else {
    DispMsg(first, Message::SendingApplication);
  }
  DispMsg(second, Message::OnPcPort);
  // Comes before the first byte goes out, because the PC may answer as soon as the frame is
  // complete.
  board::HoldArrivingBytes(port_ == HandOverPort::Com2 ? 2 : 1);
  Send(static_cast<std::uint8_t>(formats::PcLinkCommand::Upload));
  Send_Frame();
  for (;;) {
    const std::uint8_t answer = Read();
    if (answer == formats::kFrameAccepted) {
      // Once the current transfer is complete, a further acceptance sends nothing and the loop
      // waits on.
      if (loggedData_) {
        Send_Logdata_Frame();
      } else if (!applicationComplete_) {
        Send_Frame();
      }
    } else if (answer == formats::kLoggedDataRequest) {
      // Upload_Data sends the first logged frame itself, and later acceptances fetch the rest.
      Upload_Data();
    } else if (answer == formats::kEndOfSession || answer == formats::kFrameRefused) {
      return;
    }
  }
}

}  // namespace

// A new object for each upload starts the position, checks and flags afresh.
void Upload_Application(HandOverPort port) { Upload(port).Run(); }

}  // namespace orvek::firmware

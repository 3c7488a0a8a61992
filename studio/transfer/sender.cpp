/*
 * Sends the chosen parts to a panel over serial or USB. DownloadParts sets the order, the pauses
 * and the reconnections, and hands each image to SendPart, which runs a handshake, a setup frame
 * and then the data frames with an end frame. One DownloadSender serves the whole download,
 * because the hardware revision learned while sending firmware decides which ladder file follows.
 * The session's link may be replaced between parts and is given back to the caller on every
 * return.
 */
#include "studio/transfer/sender.h"

#include <algorithm>
#include <string>

#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "formats/little_endian.h"
#include "platform/os/text.h"
#include "studio/transfer/usb_link.h"

namespace orvek::transfer {

namespace {

using formats::PcLinkCommand;

constexpr const char* kNotResponding = "\nOrvek is not responding.";
constexpr const char* kUnknownSetupAnswer = "Unknown response from unit for setup frame.";
constexpr std::uint8_t kTrailer = formats::kEndOfSession;

bool IsClass56(model::ProductId product) {
  return model::GetDisplayClass(product) == model::DisplayClass::Graphic800x600;
}

// In bytes: 1048576 is 1024 KiB, 720896 is 704 KiB and 262144 is 256 KiB. The 800x600 test comes
// before the big graphic one, so it wins for a product that passes both. An image of exactly the
// limit is accepted.
std::size_t FirmwareLimit(model::ProductId product) {
  // As the ladder's below, the Oki boards' firmware area ends in its trailer.
  if (!model::IsLargeScreenModel(product)) return formats::kOkiFlashMap.firmware.Capacity();
  if (IsClass56(product)) return 1048576;
  return model::IsBigGraphicBase(product) ? 720896 : 262144;
}

std::size_t LadderLimit(model::ProductId product) {
  // The Oki boards' area ends in its trailer; 909 runs the h140 build with the smaller ladder.
  if (!model::IsLargeScreenModel(product)) {
    return (product == 909 ? formats::kOkiLargeApplicationFlashMap : formats::kOkiFlashMap)
        .ladder.Capacity();
  }
  if (IsClass56(product)) return 2097152;
  return model::IsBigGraphicBase(product) ? 524288 : 131072;
}

// Milliseconds. Over USB the wait is the same for every product, and the device is reopened after
// it.
int BetweenPartsWait(model::ProductId product, LinkKind kind) {
  if (kind == LinkKind::Usb) return 25000;
  return IsClass56(product) ? 7000 : 4000;
}

}  // namespace

// What differs between the parts. SendPart fills it by position, so a field added or moved here
// must be added or moved in all four lists there, or values slip into the wrong field. `tries`
// counts every sending of the command, the first included.
struct DownloadSender::Rules {
  ImageKind kind;
  PcLinkCommand command;
  int tries;
  int setupTimeoutMs;
  bool waitAfterGo;
  bool trailer;
  const char* unknownSetupText;
  const char* memoryMismatchText;
  const char* readFailureText;
};

// The steps run in order and a later match replaces an earlier one. The family tests look at the
// product itself, while the change of 509 to 500 looks at the code reached so far, so it also
// applies to a base product of 509. Product 909 leaves before that and keeps its own number.
std::uint16_t BuildProductCode(model::ProductId product) {
  model::ProductId code = product;
  if (model::IsTukFamilyModel(product)) {
    code = model::Number(model::GetDisplayClass(product)) <= 50
               ? model::GetIOFamilyBaseProductId(product)
               : model::GetGraphicFamilyBaseProductId(product);
  }
  if (model::IsZetaModel(product)) code = model::GetZetaBaseProductId(product);
  if (model::IsZeta1612Model(product)) code = 515;
  if (model::IsZeta0808Model(product)) code = 931;
  if (product == 909) return 909;
  if (code == 509) code = 500;
  return static_cast<std::uint16_t>(code);
}

// Nothing is returned both for Go and for a byte that is no known answer, so the caller must test
// for Go first, as SendSetupFrame does.
std::optional<std::string> SetupRefusalText(std::uint8_t answer, const char* memoryMismatchText) {
  using formats::SetupAnswer;
  switch (SetupAnswer{answer}) {
    case SetupAnswer::Go:
      return std::nullopt;
    case SetupAnswer::MemoryMismatch:
      return memoryMismatchText;
    case SetupAnswer::LoggerMemoryTooLarge:
      return "Selected Logger memory is more than the Orvek's log-memory.\n Can not proceed.";
    case SetupAnswer::NoTouchScreen:
      return "Touch-screen is not available in the connected Orvek model.\n Can not proceed.";
    case SetupAnswer::WrongProduct:
      return "Selected model is not matching with unit connected on IBM port.";
  }
  return std::nullopt;
}

Status DownloadSender::Fail(std::string text) {
  session_.View().ShowStatus(text);
  return Failure(std::move(text));
}

// Gets the panel to listen for one part. A running firmware answers with its own byte and must be
// sent the word before a second answer comes; that answer is the result. Failures here are only
// returned, and SendPart shows them.
Result<std::uint8_t> DownloadSender::Handshake(const Rules& rules) {
  const auto command = static_cast<std::uint8_t>(rules.command);
  Link& link = session_.GetLink();
  link.DiscardInput();
  if (!session_.WriteTransferBytes(command)) return Failure("Error in Sending data to Com Port");
  if (session_.Kind() == LinkKind::Usb) session_.WaitMilliseconds(200);
  std::optional<std::uint8_t> answer = session_.ReadHandshakeAnswer(command, 10000);
  // Only silence leads to another try; the first answer of whatever kind ends the loop. With 3
  // tries there is one write above and at most two here, and with a 10 second wait for each the
  // panel has about 30 seconds. An abort stops further tries.
  for (int tried = 1; !answer && tried < rules.tries && !session_.AbortRequested(); ++tried) {
    if (!session_.WriteTransferBytes(command)) return Failure("Error in Sending data to Com Port");
    answer = session_.ReadHandshakeAnswer(command, 10000);
  }
  const auto firmware = formats::AnswerTo(rules.command, formats::Speaker::Firmware);
  if (answer == firmware) {
    if (!session_.WriteTransferBytes(formats::kTevoWord))
      return Failure("Error in Sending data to Com Port");
    answer = session_.ReadHandshakeAnswer(command, IsClass56(target_.product) ? 12000 : 10000);
  }
  // The firmware's byte a second time means that the word was not taken, so it counts as no
  // response.
  if (!answer || *answer == firmware) return Failure(kNotResponding);
  return *answer;
}

Status DownloadSender::SendSetupFrame(const Rules& rules, std::uint32_t byteCount) {
  formats::DownloadSetupFrame frame;
  frame.productCode = BuildProductCode(target_.product);
  frame.memoryCode = target_.memoryCode;
  frame.imageLength = byteCount;
  session_.GetLink().DiscardInput();
  if (!session_.WriteTransferBytes(formats::BytesOf(frame)))
    return Fail("Error in sending data to port");
  // Any byte is taken here, since a refusal says why in its value. Silence and an unknown byte
  // both end with the part's unknownSetupText.
  const auto answer = session_.ReadAnyAnswer(rules.setupTimeoutMs);
  if (answer == static_cast<std::uint8_t>(formats::SetupAnswer::Go)) return {};
  if (answer) {
    if (const auto refused = SetupRefusalText(*answer, rules.memoryMismatchText)) {
      return Fail(*refused);
    }
  }
  return Fail(rules.unknownSetupText);
}

// Sends the image in blocks, each acknowledged before the next, then an end frame with the check
// byte over all data. A frame is not sent again: the first one that is not accepted ends the part.
// An empty image sends only the end frame, with a check byte of 0.
Status DownloadSender::SendFrames(ByteView image, const FrameLayout& layout) {
  const std::size_t block = layout.block;
  // Rounded up, so a last block that is not full counts as a frame.
  const auto total = static_cast<unsigned>((image.size() + block - 1) / block);
  Link& link = session_.GetLink();
  std::uint8_t running = 0;
  unsigned frame = 1;
  std::size_t position = 0;
  const auto trailerAfterFailedFrame = [&] {
    if (layout.trailerAfterFailedFrame) (void)session_.WriteTransferBytes(kTrailer);
  };
  while (position < image.size()) {
    const std::size_t n = std::min(block, image.size() - position);
    const ByteView data = image.subspan(position, n);
    Bytes bytes;
    bytes.reserve(n + 4);
    // Without a load offset each frame carries 0. With one, it carries the place of its own data:
    // a load offset of 100 and blocks of 50 give the third frame 200.
    const auto offset = static_cast<std::uint16_t>(layout.loadOffset.value_or(0) +
                                                   (layout.loadOffset ? position : 0));
    const auto head = formats::DownloadDataHead::For(n, offset);
    const auto headBytes = formats::BytesOf(head);
    bytes.insert(bytes.end(), headBytes.begin(), headBytes.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(formats::CheckByte(data));
    // Chained from frame to frame for the end frame, while the byte appended above covers this
    // frame's data alone.
    running = formats::CheckByte(data, running);
    if (layout.discardBeforeEachFrame) link.DiscardInput();
    if (bytes.size() >= 204 && !layout.discardBeforeEachFrame) {
      // No single write may exceed 200 bytes; a write that fails shows in the acknowledgement.
      session_.WaitMilliseconds(10);
      (void)session_.WriteTransferBytes(ByteView(bytes).first(200));
      (void)session_.WriteTransferBytes(ByteView(bytes).subspan(200));
    } else if (!session_.WriteTransferBytes(bytes)) {
      Status failed = Fail(os::Format("\nError in writing the frame of number %u", frame));
      trailerAfterFailedFrame();
      return failed;
    }
    const auto answer = session_.ReadTransferAnswer(10000);
    if (answer != formats::kFrameAccepted) {
      // Over serial a refusal shows its own text before the layout's. Other answers, and a refusal
      // over USB, wait a second before the failure is reported; silence has already used up the
      // read's 10 seconds.
      if (answer == formats::kFrameRefused && session_.Kind() == LinkKind::Serial) {
        session_.View().ShowStatus(
            os::Format("\nOrvek has not received the right frame of number %u", frame));
      } else if (answer) {
        session_.WaitMilliseconds(1000);
      }
      return Fail(os::Format(layout.refusedFrameText, frame));
    }
    position += n;
    session_.View().ShowProgress(frame, total, false);
    // Not raised after the last block, so a failed write of the end frame is reported with the
    // number of the last data frame.
    if (position < image.size()) ++frame;
  }
  link.DiscardInput();
  const formats::DownloadEndFrame end{.check = running};
  if (!session_.WriteTransferBytes(formats::BytesOf(end))) {
    Status failed = Fail(os::Format("\nError in writing the frame of number %u", frame));
    if (layout.trailer) (void)session_.WriteTransferBytes(kTrailer);
    return failed;
  }
  // The answer is read before the trailer goes out, and the trailer is sent whatever the answer
  // was, so a part that needs it also ends the session after a mismatch.
  const auto answer = session_.ReadTransferAnswer(10000);
  if (layout.trailer) (void)session_.WriteTransferBytes(kTrailer);
  if (answer == formats::DownloadEndFrame::kMarker) return {};
  if (answer == formats::kFrameRefused) session_.View().ShowStatus("\nFinal CRC mismatch.");
  return Fail("\nDownload is not completed succesfully.");
}

// Picks the part's rules, tests the image as far as possible before anything is sent, then shakes
// hands. The answer can change which file is sent, so byteCount is settled only after it and
// before the setup frame that announces it.
Status DownloadSender::SendPart(const PartImage& image) {
  const model::ProductId product = target_.product;
  const bool large = model::IsLargeScreenModel(product);
  const char* memoryMismatch =
      "Application memory mismatch error.Application memory settings defined in 'Orvek Settings' "
      "screen does not matches with the orvek unit.";
  Rules rules{};
  switch (image.kind) {
    case ImageKind::Application:
      rules = {ImageKind::Application,
               PcLinkCommand::Application,
               3,
               IsClass56(product) ? 300000 : 90000,
               !large,
               true,
               kNotResponding,
               memoryMismatch,
               "ReadFromOvkFile failed for application."};
      break;
    case ImageKind::Firmware:
      rules = {ImageKind::Firmware,
               PcLinkCommand::Firmware,
               4,
               30000,
               !large,
               false,
               kNotResponding,
               memoryMismatch,
               "ReadFromOvkFile Failed for firmware."};
      break;
    case ImageKind::Fonts:
      rules = {ImageKind::Fonts,
               PcLinkCommand::Fonts,
               3,
               10000,
               false,
               true,
               kUnknownSetupAnswer,
               "Application memory mismatch error.Application memory settings defined in 'Orvek "
               "Settings' screen does not matches with the unit.",
               "ReadFromOvkFile failed for fonts."};
      break;
    case ImageKind::Ladder:
      rules = {ImageKind::Ladder,
               PcLinkCommand::Ladder,
               4,
               10000,
               false,
               false,
               kUnknownSetupAnswer,
               memoryMismatch,
               "ReadFromOvkFile failed for ladder."};
      break;
  }

  ByteView bytes = image.bytes;
  std::uint32_t byteCount = static_cast<std::uint32_t>(bytes.size());
  if (image.kind == ImageKind::Application) {
    // The panel part is sent with an even length, taking the next byte of the file.
    const std::size_t even = formats::MadeEven(image.panelLength.value_or(bytes.size()));
    if (even > bytes.size()) return Fail(rules.readFailureText);
    bytes = bytes.first(even);
    byteCount = static_cast<std::uint32_t>(even);
  } else if (image.kind == ImageKind::Firmware && bytes.size() > FirmwareLimit(product)) {
    // Does not go through Fail: the status line is emptied and the long text travels only in the
    // refusal.
    session_.View().ShowStatus("");
    return Refusal{
        "Firmware size has exceeded the limit.\nIt can be reduced by-\n1. Reducing number of "
        "channels configured in 16-point Linearization.\n2. Reducing number of blocks configured "
        "in PID or Time Proportional PWM.\n3. Reducing number of channels configured as High "
        "Speed Interrupt or Pulse Output",
        "Information"};
  } else if (image.kind == ImageKind::Ladder) {
    session_.View().ClearProgress();
    if (bytes.empty()) {
      return Fail("Incorrect ladder downladable file.\nHence can not proceed for ladder download.");
    }
  }

  // Cleared before the handshake, so that a firmware part that gets no answer does not leave an
  // earlier panel's revision behind.
  if (image.kind == ImageKind::Firmware) hardwareRevision1_ = false;
  const auto answer = Handshake(rules);
  if (!answer) return Fail(answer.Why().text);
  const bool revisionAnswer =
      *answer == formats::AnswerTo(rules.command, formats::Speaker::BootLoaderOfRevision1);

  if (image.kind == ImageKind::Firmware) {
    hardwareRevision1_ = revisionAnswer;
    if (model::IsModel10Family(product) && product != 826 && revisionAnswer) {
      if (!image.revision1) {
        return Fail(
            "\nFirmware file for hardware revision(1) not found for selected model.\nCan not "
            "proceed.");
      }
      bytes = *image.revision1;
      byteCount = static_cast<std::uint32_t>(bytes.size());
    }
  } else if (image.kind == ImageKind::Ladder) {
    // The flag may already be set by the firmware part just sent. If a revision 1 boot loader
    // answered then, the revision 1 ladder is chosen even when the answer to this handshake does
    // not show it. Zeta models and product 826 keep the ordinary ladder.
    if (revisionAnswer) hardwareRevision1_ = true;
    if (model::IsZetaModel(product)) hardwareRevision1_ = false;
    if (product != 826 && hardwareRevision1_) {
      if (!image.revision1) {
        return Fail(
            "\nLadder downloadable file for hardware revision(1) not found for selected "
            "model.\nCan not proceed.");
      }
      bytes = *image.revision1;
      byteCount = static_cast<std::uint32_t>(bytes.size());
    }
    // The revision has served its purpose once the ladder is chosen, and must not carry over to a
    // later part.
    hardwareRevision1_ = false;
    // Measured after the choice of file, so the limit applies to the ladder that is really sent.
    if (bytes.size() > LadderLimit(product)) {
      return Fail(large ? "Ladder size has exceeded the max limit of 128k.\nHowever you can "
                          "reduce the ladder size by optimizing ladder logic."
                        : "Ladder size has exceeded the max limit of 62k.\nHowever you can "
                          "reduce the ladder size by optimizing ladder logic.");
    }
  }

  // Fonts for products up to 500 are announced with a length of 0; every other part gives its real
  // length.
  const bool countInSetup = image.kind != ImageKind::Fonts || product > 500;
  if (Status set = SendSetupFrame(rules, countInSetup ? byteCount : 0); !set) return set;
  if (rules.waitAfterGo) session_.WaitMilliseconds(1000);

  if (image.kind == ImageKind::Firmware) {
    // Covers the whole image that was chosen, and goes ahead of the frames. Over serial the panel
    // must echo it before any data is sent; over USB this exchange is left out.
    const std::uint8_t check = formats::CheckByte(bytes);
    session_.GetLink().DiscardInput();
    session_.WaitMilliseconds(100);
    if (session_.Kind() == LinkKind::Serial) {
      if (!session_.WriteTransferBytes(check)) return Fail("Error in sending Firmware CRC to port");
      // Silence is told apart from an echo, so a check byte of 0 must really come back; as the
      // byte of no expectation, it is taken as any answer would be.
      const int timeout = product > 509 ? 30000 : 10000;
      const auto echo =
          check == 0 ? session_.ReadAnyAnswer(timeout) : session_.ReadTransferAnswer(timeout);
      if (echo != check) return Fail("Incorrect response from unit for firmware CRC byte.");
    }
  }
  const std::size_t block =
      session_.Kind() == LinkKind::Usb ? formats::kUsbBlockSize : formats::kSerialBlockSize;
  return SendFrames(bytes, {.block = block, .trailer = rules.trailer});
}

// Success means that the running firmware took the command. The answer after the word is waited
// for but not judged.
Status DownloadSender::EraseLoggerMemory() {
  constexpr auto kErase = static_cast<std::uint8_t>(PcLinkCommand::EraseLogger);
  const auto firmware = formats::AnswerTo(PcLinkCommand::EraseLogger, formats::Speaker::Firmware);
  session_.GetLink().DiscardInput();
  if (!session_.WriteTransferBytes(kErase))
    session_.View().ShowStatus("Error in Sending data to COM Port");
  if (session_.Kind() == LinkKind::Usb) session_.WaitMilliseconds(200);
  bool started = false;
  // Up to four reads with the command sent again before each but the first, so a silent panel
  // holds this for about 40 seconds unless the user aborts. Only the running firmware's answer
  // counts as a start.
  for (int read = 0; read < 4 && !started && !session_.AbortRequested(); ++read) {
    if (read > 0) (void)session_.WriteTransferBytes(kErase);
    started = session_.ReadHandshakeAnswer(kErase, 10000) == firmware;
  }
  if (!started) {
    return Fail("No response for logger erasing start signal. Logger memory erasing failed.");
  }
  (void)session_.WriteTransferBytes(formats::kTevoWord);
  (void)session_.ReadHandshakeAnswer(kErase, IsClass56(target_.product) ? 12000 : 10000);
  return {};
}

// Sends the parts in a fixed order: application, firmware with its ladder, fonts, then a ladder
// chosen without firmware. The first failure ends the download, and the parts already sent stay in
// the panel. With no part chosen only the logger erase, if asked for, is done.
Status DownloadParts(TransferSession& session, const DownloadTarget& target,
                     const DownloadRequest& request) {
  session.ClearAbort();
  TransferView& view = session.View();
  DownloadSender sender(session, target);
  bool first = true;
  // Over USB the device is let go and opened again between parts, as the panel restarts.
  Link& callersLink = session.GetLink();
  // Declared before `back`, which is therefore destroyed first: the session returns to the
  // caller's link while the reopened one still exists.
  std::unique_ptr<Link> reopened;
  struct Back {
    TransferSession& session;
    Link& link;
    ~Back() { session.UseLink(link); }
  } back{session, callersLink};
  bool deviceLost = false;
  // Does nothing over serial or when the request has no way to reopen. Otherwise the session is
  // moved to the caller's link before the reopened one is destroyed, so it does not refer to a
  // destroyed link while the device is opened again.
  auto reconnect = [&]() -> Status {
    if (session.Kind() != LinkKind::Usb || !request.reopenUsb) return {};
    session.GetLink().Close();
    session.UseLink(callersLink);
    reopened.reset();
    auto link = request.reopenUsb();
    if (!link) {
      deviceLost = true;
      view.ShowStatus(kUsbDeviceNotFound);
      return Failure(kUsbDeviceNotFound);
    }
    reopened = std::move(*link);
    session.UseLink(*reopened);
    return {};
  };
  auto part = [&](const std::optional<PartImage>& image, ImageKind kind, const char* text,
                  bool wait) -> Status {
    // The first part goes out at once, whichever it is. Later ones wait for the panel, except the
    // ladder after firmware, which passes false and so follows on the same connection.
    if (wait && !first) {
      session.WaitMilliseconds(BetweenPartsWait(target.product, session.Kind()));
      ORVEK_TRY(reconnect());
    }
    first = false;
    view.ClearProgress();
    view.ShowStatus(text);
    // Tested when the firmware's turn comes, so an application chosen as well has already been
    // sent by then.
    if (kind == ImageKind::Firmware && !request.firmwareRefusal.empty()) {
      view.ShowStatus(request.firmwareRefusal);
      return Failure(request.firmwareRefusal);
    }
    if (!image) {
      const char* missing = "";
      switch (kind) {
        case ImageKind::Application:
          missing = "\nError in opening application downloadable file.";
          break;
        case ImageKind::Firmware:
          missing = "\nFirmware file not found for selected model.\nCan not proceed.";
          break;
        case ImageKind::Fonts:
          missing = "\nCan not open font downloadable file.";
          break;
        case ImageKind::Ladder:
          missing = "\nLadder downloadable file not found.\nCan not proceed.";
          break;
      }
      view.ShowStatus(missing);
      return Failure(missing);
    }
    return sender.SendPart(*image);
  };
  auto failed = [&](Status why) -> Status {
    // Ends the session so that the panel does not keep waiting for more. After a failed reopening
    // there is no device to write to.
    if (!deviceLost) (void)session.WriteTransferBytes(kTrailer);
    if (session.AbortRequested()) {
      session.ClearAbort();
      view.ShowStatus("\nDownloading Aborted.");
      return Failure("\nDownloading Aborted.");
    }
    return why;
  };

  // The ladder goes right after the firmware, which would not run without it.
  const bool ladderFollowsFirmware =
      session.Kind() == LinkKind::Usb || !model::HasFixedDownloadParts(target.product);
  if (request.options & kApplicationPart) {
    if (Status s =
            part(request.application, ImageKind::Application, "\nDownloading application...", true);
        !s) {
      return failed(s);
    }
  }
  if (request.options & kFirmwarePart) {
    if (Status s = part(request.firmware, ImageKind::Firmware, "\nDownloading firmware...", true);
        !s) {
      return failed(s);
    }
    if (ladderFollowsFirmware) {
      if (Status s = part(request.ladder, ImageKind::Ladder, "\nDownloading ladder...", false);
          !s) {
        return failed(s);
      }
    }
  }
  if (request.options & kFontsPart) {
    if (Status s = part(request.fonts, ImageKind::Fonts, "\nDownloading fonts...", true); !s) {
      return failed(s);
    }
  }
  // With firmware chosen too, the ladder was already dealt with above and is not sent a second
  // time.
  if ((request.options & kLadderPart) && !(request.options & kFirmwarePart)) {
    if (Status s = part(request.ladder, ImageKind::Ladder, "\nDownloading ladder...", true); !s) {
      return failed(s);
    }
  }
  if (request.eraseLogger) {
    view.ShowStatus("Erasing logger memory...");
    if (session.Kind() == LinkKind::Usb) {
      // The erase has longer waits of its own over USB, 15 seconds for models with Ethernet and 10
      // for the others, and then needs a fresh connection just as a part does.
      session.WaitMilliseconds(model::ModelHasEthernetPort(target.product) ? 15000 : 10000);
      if (Status again = reconnect(); !again) return again;
    } else {
      session.WaitMilliseconds(BetweenPartsWait(target.product, LinkKind::Serial));
    }
    // A failed erase leaves its own text: the download did not do all it was asked.
    if (Status erased = sender.EraseLoggerMemory(); !erased) return erased;
  }
  view.ShowStatus("\nDownload is completed successfully.");
  return {};
}

}  // namespace orvek::transfer

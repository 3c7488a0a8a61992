#include "firmware/common/upload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "firmware/common/logger_memory.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using formats::HandOverPort;
using test::Board;
using test::HandedOver;

/// The frames of one stream as the PC reads them: their data lengths, and the end marker's check.
struct Stream {
  std::vector<std::size_t> frames;
  bool ended = false;
  std::uint8_t endCheck = 0;
  std::uint8_t dataCheck = 0;  ///< The XOR of every data byte, as the PC computes it.
  bool checksRight = true;
};

/// Reads frames of `dataLength` bytes after `head` bytes of frame header from `bytes`, from `at`.
Stream ReadStream(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::size_t head,
                  std::size_t dataLength) {
  Stream stream;
  while (at < bytes.size()) {
    if (bytes[at] == formats::UploadEndFrame::kMarker && at + 2 == bytes.size()) {
      stream.ended = true;
      stream.endCheck = bytes[at + 1];
      at += 2;
      break;
    }
    at += head;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < dataLength; ++i) check ^= bytes[at + i];
    at += dataLength;
    stream.checksRight = stream.checksRight && check == bytes[at];
    stream.dataCheck ^= check;
    ++at;
    stream.frames.push_back(dataLength);
    if (at < bytes.size() && bytes[at] == formats::UploadEndFrame::kMarker) {
      stream.ended = true;
      stream.endCheck = bytes[at + 1];
      at += 2;
      break;
    }
  }
  return stream;
}

class Upload : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    loggerSizeCode = 0;
  }

  void DownloadApplication(std::size_t length) {
    std::vector<std::uint8_t> application(length);
    std::iota(application.begin(), application.end(), std::uint8_t{7});
    Board().Download(Board().variant.flash->application, application);
  }

  /// Runs the upload with the PC's answers; true when the PC ended it, false on the time-out.
  bool Run(std::vector<std::uint8_t> answers) {
    Board().received[0].assign(answers.begin(), answers.end());
    try {
      Upload_Application(HandOverPort::Com1);
      return true;
    } catch (const HandedOver& handOver) {
      EXPECT_EQ(handOver.request, formats::kHandOverNothing);
      return false;
    }
  }

  const std::vector<std::uint8_t>& Sent() { return Board().sent[0]; }
};

TEST_F(Upload, SendsWholeFramesUpToTheApplicationsEnd) {
  struct Case {
    std::size_t length;
    std::size_t frames;
  };
  for (const Case c : {Case{2000, 2}, Case{2001, 3}, Case{1, 1}}) {
    SetUp();
    DownloadApplication(c.length);
    std::vector<std::uint8_t> answers(c.frames + 2, formats::kFrameAccepted);
    answers.push_back(formats::kEndOfSession);
    EXPECT_TRUE(Run(answers));
    ASSERT_EQ(Sent().front(), 0xBB);
    std::size_t at = 1;
    const Stream stream = ReadStream(Sent(), at, 2, formats::UploadFrame::kDataLength);
    EXPECT_EQ(stream.frames.size(), c.frames) << c.length;
    EXPECT_TRUE(stream.ended) << c.length;
    EXPECT_TRUE(stream.checksRight) << c.length;
    EXPECT_EQ(stream.endCheck, stream.dataCheck) << c.length;
    EXPECT_EQ(at, Sent().size()) << "more was sent after the end marker";
  }
}

TEST_F(Upload, SendsTheLoggedDataOnceAndNothingBeyondTheirEnd) {
  DownloadApplication(10);
  Board().loggerRam[5] = 0x5A;
  const std::size_t frames = (formats::kLoggerRamSize + 0x200000) / 8192;
  std::vector<std::uint8_t> answers = {formats::kLoggedDataRequest};
  answers.insert(answers.end(), frames + 3, formats::kFrameAccepted);
  answers.push_back(formats::kEndOfSession);
  EXPECT_TRUE(Run(answers));

  std::size_t at = 1;
  ReadStream(Sent(), at, 2, formats::UploadFrame::kDataLength);
  ASSERT_LT(at, Sent().size());
  EXPECT_EQ(Sent()[at], formats::kLoggedDataRequest);
  ++at;
  const Stream logged = ReadStream(Sent(), at, 3, formats::LogDataFrame::kDataLength);
  EXPECT_EQ(logged.frames.size(), frames);
  EXPECT_TRUE(logged.ended);
  EXPECT_EQ(logged.endCheck, logged.dataCheck);
  EXPECT_EQ(at, Sent().size()) << "requests after the end sent more data";
}

TEST_F(Upload, AnAbsentApplicationSendsOneFrameAndItsEnd) {
  EXPECT_TRUE(Run({formats::kFrameAccepted, formats::kFrameAccepted, formats::kFrameRefused}));
  std::size_t at = 1;
  const Stream stream = ReadStream(Sent(), at, 2, formats::UploadFrame::kDataLength);
  EXPECT_EQ(stream.frames.size(), 1u);
  EXPECT_TRUE(stream.ended);
}

TEST_F(Upload, RestartsAfterTheBuildsSilence) {
  for (const std::uint16_t silence : {1000, 500}) {
    SetUp();
    Board().variant.pcLink.uploadSilence = silence;
    DownloadApplication(100);
    EXPECT_FALSE(Run({}));
    EXPECT_GE(Board().time, silence);
    EXPECT_LT(Board().time, silence + 10u);
  }
}

// The f layout of the 285/545 boards keeps the application's length outside its area; the end of
// the area holds application bytes, here ones that would read as a length it can hold.
TEST_F(Upload, TakesTheApplicationsLengthWhereItsLayoutKeepsIt) {
  Board().variant.flash = &formats::kLine285FLayoutFlashMap;
  const formats::FlashArea& area = formats::kLine285FLayoutFlashMap.application;
  ASSERT_NE(area.TrailerAddress(), area.End() - 16);
  Board().Write(area.End() - 16, {0x10, 0x00, 0x00, 0x00});
  DownloadApplication(2001);
  std::vector<std::uint8_t> answers(5, formats::kFrameAccepted);
  answers.push_back(formats::kEndOfSession);
  EXPECT_TRUE(Run(answers));
  std::size_t at = 1;
  const Stream stream = ReadStream(Sent(), at, 2, formats::UploadFrame::kDataLength);
  EXPECT_EQ(stream.frames.size(), 3u);
  EXPECT_TRUE(stream.ended);
  EXPECT_EQ(at, Sent().size());
}

}  // namespace
}  // namespace orvek::firmware

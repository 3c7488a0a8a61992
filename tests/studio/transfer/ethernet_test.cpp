// Ethernet steps against a panel played by a thread on the loopback of a network of the test's own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QNetworkProxy>

#include "formats/down_up.h"
#include "studio/model/product.h"
#include "studio/transfer/ethernet_channel.h"
#include "studio/transfer/ethernet_steps.h"
#include "tests/support/folders.h"
#include "tests/support/manual_clock.h"
#include "tests/support/network_namespace.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::transfer {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr std::uint16_t kPort = 5000;
const Bytes kOk = {'O', 'K', 0};

/// The panel's side of one connection.
class PanelEnd {
 public:
  // The socket is borrowed: FakePanel closes it once the script has returned.
  explicit PanelEnd(int socket) : socket_(socket) {}

  // Collects until `count` bytes are in, however TCP splits them. If the other side closes or an
  // error occurs, it returns what has arrived, so a short result tells a script that the
  // connection ended.
  Bytes Read(std::size_t count) {
    Bytes bytes(count);
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = ::recv(socket_, bytes.data() + got, count - got, 0);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
  }

  /// Sends `bytes`, in pieces of `piece` bytes with a pause between them when `piece` is given, so
  /// that they arrive in segments of their own.
  void Write(const Bytes& bytes, std::size_t piece = 0) {
    if (piece == 0) piece = bytes.size();
    // MSG_NOSIGNAL keeps a send to a connection the client has already closed from ending the
    // whole test program with SIGPIPE. That can happen here: a refused frame makes the client
    // leave while the script goes on.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      const std::size_t n = std::min(piece, bytes.size() - at);
      (void)::send(socket_, bytes.data() + at, n, MSG_NOSIGNAL);
      if (at + n < bytes.size()) std::this_thread::sleep_for(20ms);
    }
  }

 private:
  int socket_;
};

/// A panel on the loopback that runs `script` on each connection, one at a time.
class FakePanel {
 public:
  using Script = std::function<void(PanelEnd&)>;

  explicit FakePanel(std::vector<Script> scripts, std::uint16_t port = kPort,
                     std::uint32_t at = kLoopback) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Tests follow one another on the same port; without this, a connection of an earlier test
    // still in TIME_WAIT could make the bind fail.
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(at);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    // The socket is listening before the thread starts, so a client that connects right after
    // construction waits in the queue until accept takes it. The scripts move into the thread, but
    // the locals they capture by reference have to outlive the panel, whose destructor joins.
    thread_ = std::thread([this, scripts = std::move(scripts)] {
      for (const Script& script : scripts) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        // Reached when the destructor shuts the listener down with scripts still waiting for a
        // connection; `done_` then stays false.
        if (connection < 0) return;
        // Without TCP_NODELAY the kernel could hold small pieces back and join them, and the split
        // answers would arrive as one.
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        PanelEnd end(connection);
        script(end);
        ::close(connection);
      }
      done_ = true;
    });
  }

  /// Lets the scripts run to their end, unless no connection comes for them.
  ~FakePanel() {
    // Waits up to 250 times 20 ms, five seconds, for the scripts. After that the shutdown wakes a
    // thread blocked in accept, which close alone would not do on Linux, and join can return.
    for (int wait = 0; wait < 250 && !done_; ++wait) std::this_thread::sleep_for(20ms);
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }

 private:
  int listener_ = -1;
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

struct RecordingView : EthernetView {
  void ShowStatus(std::string_view text) override { statuses.emplace_back(text); }
  void StartProgress(std::uint32_t count) override { frames = count; }
  void StepProgress() override { ++steps; }

  std::vector<std::string> statuses;
  std::uint32_t frames = 0;
  std::uint32_t steps = 0;
};

Bytes Pattern(std::size_t length) {
  Bytes bytes(length);
  // The factor alone would repeat every 256 bytes; the i / 251 term breaks that up. Byte 256 is
  // 3328 + 1, cut to 1, where byte 0 is 0, so a frame repeated or taken from the wrong offset
  // shows.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = std::uint8_t(i * 13 + i / 251);
  return bytes;
}

// Long enough for a local answer, and shorter than the 3 s that a script sleeps to play a panel
// that does not answer.
const EthernetTimes kShortTimes = {.connect = 2s, .startAnswer = 2s, .answer = 2s};

class EthernetExchange : public testing::Test {
 protected:
  void SetUp() override { ORVEK_NEED_NETWORK(network_); }

  template <typename Step>
  TransferResult Run(Step step) {
    // The channel lives for one call, so each Run makes a new connection and uses up one of the
    // panel's scripts. A failed connection is returned as the result and `step` is not called.
    EthernetChannel channel(kLoopback, kPort, kShortTimes);
    if (const TransferResult connected = channel.Connect(); connected != TransferResult::Success) {
      return connected;
    }
    return step(channel);
  }

  test::NetworkNamespace network_;
  test::TemporaryFolder folder_;
  RecordingView view_;
};

// What Orvek32 hands the download page: the model folder's firmware and ladder, one product
// field for the 522 and the 524, and the logger's erase only where channels log and the unit's
// option asks for it.
TEST(EthernetDownloadOf, TakesTheModelFoldersImagesTheSharedProductFieldAndTheLoggersErase) {
  struct Case {
    model::ProductId product;
    int channels;
    bool eraseOption;
    std::uint16_t field;
    bool loggerDefined;
  };
  // The 522 and the 524 both give field 1, the 523 its own code. The logger counts as defined when
  // there are channels and the option is on: the 524 fails on its 0 channels, the first 523 on the
  // option.
  const Case cases[] = {{522, 1, true, 1, true},
                        {524, 0, true, 1, false},
                        {523, 2, false, 523, false},
                        {523, 2, true, 523, true}};
  const test::TemporaryHome home;
  for (const Case& row : cases) {
    model::Application app;
    app.productId = row.product;
    app.logger.groupCount = 1;
    app.logger.groups[0].channelCount = row.channels;
    app.unit.eraseLoggerMemory = row.eraseOption;
    const EthernetDownload download = EthernetDownloadOf(app, home);
    const std::string folder =
        "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(row.product)) + "\\";
    EXPECT_EQ(download.product, row.field) << row.product;
    EXPECT_EQ(download.loggerDefined, row.loggerDefined) << row.product << ", " << row.channels;
    EXPECT_EQ(download.files.firmwareOrLoggedData, home.Resolve(folder + "Firmware.abs"));
    EXPECT_EQ(download.files.ladder, home.Resolve(folder + "Ladder.bin"));
    EXPECT_EQ(download.files.downloadImage, home.WorkingFolder() / "dnld_ovk.ovz");
    EXPECT_EQ(download.files.fonts, home.WorkingFolder() / "OrvekFont.bin");
  }
}

TEST_F(EthernetExchange, DownloadsInFramesOfFourteenHundredWhateverSplitsTheAnswers) {
  const Bytes image = Pattern(2801);
  Bytes received, start;
  FakePanel panel({[&](PanelEnd& end) {
    start = end.Read(14);
    end.Write(kOk, 1);  // "O", "K" and the zero byte in segments of their own
    for (const std::size_t size : {1400u, 1400u, 1u}) {
      const Bytes frame = end.Read(size);
      received.insert(received.end(), frame.begin(), frame.end());
      end.Write(kOk, 2);
    }
  }});
  EXPECT_EQ(Run([&](EthernetChannel& c) {
              return c.Download(view_, image, DownUpType::ApplicationWithMore, 1);
            }),
            TransferResult::Success);
  // Low bytes first: product 1, then the length F1 0A 00 00, which is 0x0AF1 or 2801, then 3
  // frames, and at offset 12 the type, 6.
  EXPECT_EQ(start, (Bytes{1, 0, 0, 0, 0xF1, 0x0A, 0, 0, 3, 0, 0, 0, 6, 0}));
  EXPECT_EQ(received, image);
  EXPECT_EQ(view_.frames, 3u);
  EXPECT_EQ(view_.steps, 3u);
  EXPECT_EQ(view_.statuses, (std::vector<std::string>{"Erasing application memory...",
                                                      "Downloading Application..."}));
}

TEST_F(EthernetExchange, TellsARefusalALostAnswerAndAClosedConnectionApart) {
  struct Case {
    const char* what;
    FakePanel::Script script;
    TransferResult result;
  };
  // An answer that arrives but does not match is a refusal, even when cut short, as with "OK" and
  // a closed connection. No byte at all, by time-out or by closing, is a failed receive. Of the
  // third byte just the presence counts: '!' does as well as 0.
  const Case cases[] = {
      {"another product",
       [](PanelEnd& end) {
         end.Read(14), end.Write({'E', 'R', 'R', 'O', 'R', 0});
       },
       TransferResult::StartRefused},
      {"no answer", [](PanelEnd& end) { end.Read(14), std::this_thread::sleep_for(3s); },
       TransferResult::ReceiveFailed},
      {"closed without an answer", [](PanelEnd& end) { end.Read(14); },
       TransferResult::ReceiveFailed},
      {"\"OK\" without its third byte",
       [](PanelEnd& end) {
         end.Read(14), end.Write({'O', 'K'});
       },
       TransferResult::StartRefused},
      {"\"OK\" and any byte",
       [](PanelEnd& end) {
         end.Read(14), end.Write({'O', 'K', '!'}), end.Read(10), end.Write(kOk);
       },
       TransferResult::Success},
      {"a frame refused",
       [](PanelEnd& end) {
         end.Read(14), end.Write(kOk), end.Read(10), end.Write({'N', 'O', 0});
       },
       TransferResult::FrameRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePanel panel({c.script});
    EXPECT_EQ(Run([&](EthernetChannel& channel) {
                return channel.Download(view_, Pattern(10), DownUpType::Fonts, 523);
              }),
              c.result);
  }
}

TEST_F(EthernetExchange, PutsBothPartsOfTheLoggedDataIntoOneFileReadToTheirKnownLengths) {
  const Bytes ram = Pattern(1500), flash = Pattern(1400);
  // Builds the panel's side of one upload. The returned script refers to `data`, so `ram` and
  // `flash` are declared before the panel and outlive it.
  auto serve = [](const Bytes& data, std::uint8_t type) {
    return [&data, type](PanelEnd& end) {
      const Bytes start = end.Read(14);
      if (start.size() != 14 || start[12] != type) return;
      end.Write(kOk);
      end.Read(3);
      const std::uint32_t length = std::uint32_t(data.size());
      const std::uint32_t frames = formats::DownUpFrames(length);
      Bytes info = {1, 0, 1, 0};
      for (const std::uint32_t value : {length, frames}) {
        // Low byte first: 1500 goes out as DC 05 00 00, followed by its 2 frames as 02 00 00 00.
        for (int i = 0; i < 4; ++i) info.push_back(std::uint8_t(value >> (8 * i)));
      }
      info.push_back(0);
      end.Write(info, 5);
      end.Read(3);
      for (std::uint32_t i = 0; i < frames; ++i) {
        const std::size_t at = i * 1400, n = std::min<std::size_t>(1400, length - at);
        Bytes frame(data.begin() + long(at), data.begin() + long(at + n));
        // A zero byte follows the data of each frame and is not part of the logged data.
        frame.push_back(0);
        end.Write(frame, 700);  // each frame in two segments
        end.Read(3);
      }
    };
  };
  const Path path = folder_.Get() / "Logger.bin";
  ASSERT_TRUE(os::ReplaceFile(path, AsBytes("the last upload")));
  FakePanel panel({serve(ram, 7), serve(flash, 8)});
  // One UploadFile serves both calls and carries the first part over until the second has arrived;
  // a new one for the flash would lose the RAM's bytes.
  UploadFile file;
  EXPECT_EQ(Run([&](EthernetChannel& c) {
              return c.Upload(view_, path, DownUpType::LoggedDataInRam, file);
            }),
            TransferResult::Success);
  EXPECT_EQ(*os::ReadFile(path),
            Bytes(AsBytes("the last upload").begin(), AsBytes("the last upload").end()))
      << "the file is written once both parts are in";
  EXPECT_EQ(Run([&](EthernetChannel& c) {
              return c.Upload(view_, path, DownUpType::LoggedDataInFlash, file);
            }),
            TransferResult::Success);
  Bytes both = ram;
  both.insert(both.end(), flash.begin(), flash.end());
  EXPECT_EQ(*os::ReadFile(path), both);
}

TEST_F(EthernetExchange, KeepsTheOldFileWhenTheUploadBreaksOffOrCannotBeWritten) {
  const Path path = folder_.Get() / "upld_ovk.ovz";
  ASSERT_TRUE(os::ReplaceFile(path, AsBytes("old")));
  FakePanel panel({[](PanelEnd& end) {
    end.Read(14), end.Write(kOk), end.Read(3);
    // Announces 0x0BB8, or 3000, bytes in 3 frames. One whole frame follows, 1400 bytes and the
    // byte after them, then half of the next, so the break comes after data has already been
    // accepted.
    end.Write({1, 0, 0xC9, 0, 0xB8, 0x0B, 0, 0, 3, 0, 0, 0, 0});
    end.Read(3);
    end.Write(Pattern(1401));
    end.Read(3);
    end.Write(Pattern(700));  // and the connection ends
  }});
  UploadFile file;
  EXPECT_EQ(
      Run([&](EthernetChannel& c) { return c.Upload(view_, path, DownUpType::Application, file); }),
      TransferResult::ReceiveFailed);
  EXPECT_EQ(*os::ReadFile(path), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(file.IsOpen());
}

// The counts of an announcement must agree before a frame is read; the largest byte count with
// no frames is no empty upload.
TEST_F(EthernetExchange, RefusesAnAnnouncementWhoseCountsDisagree) {
  const Path path = folder_.Get() / "upld_ovk.ovz";
  ASSERT_TRUE(os::ReplaceFile(path, AsBytes("old")));
  // 0xFFFFFFFF plus 1399, to round up in 32 bits, would wrap to 1398 and give 0 frames, agreeing
  // with the announced 0. The second row announces 2 frames for 3000 bytes, which need 3; the
  // third none for 1400, which need 1.
  const Bytes announcements[] = {{1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0},
                                 {1, 0, 0xC9, 0, 0xB8, 0x0B, 0, 0, 2, 0, 0, 0, 0},
                                 {1, 0, 1, 0, 0x78, 0x05, 0, 0, 0, 0, 0, 0, 0}};
  for (const Bytes& announcement : announcements) {
    FakePanel panel({[&announcement](PanelEnd& end) {
      end.Read(14), end.Write(kOk), end.Read(3);
      end.Write(announcement);
      end.Read(3);
    }});
    UploadFile file;
    EXPECT_EQ(Run([&](EthernetChannel& c) {
                return c.Upload(view_, path, DownUpType::Application, file);
              }),
              TransferResult::ReceiveFailed)
        << int(announcement[4]) << " " << int(announcement[8]);
    EXPECT_EQ(*os::ReadFile(path), (Bytes{'o', 'l', 'd'}));
  }
}

TEST_F(EthernetExchange, TellsAnUploadsShortStartAnswerFromNoneAtAll) {
  const Path path = folder_.Get() / "upld_ovk.ovz";
  const std::pair<FakePanel::Script, TransferResult> cases[] = {
      {[](PanelEnd& end) {
         end.Read(14), end.Write({'O', 'K'});
       },
       TransferResult::StartRefused},
      {[](PanelEnd& end) { end.Read(14); }, TransferResult::ReceiveFailed}};
  for (const auto& [script, result] : cases) {
    FakePanel panel({script});
    UploadFile file;
    EXPECT_EQ(Run([&](EthernetChannel& c) {
                return c.Upload(view_, path, DownUpType::Application, file);
              }),
              result);
  }
}

TEST_F(EthernetExchange, ReadsAnApplicationImageUpToItsPanelPartAndRefusesAShortOne) {
  const Path path = folder_.Get() / "dnld_ovk.ovz";
  // The first four bytes are the panel part's length, low byte first, and count themselves: 6
  // leaves room for 'a' and 'b'.
  Bytes image = {6, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'};
  ASSERT_TRUE(os::ReplaceFile(path, image));
  EXPECT_EQ(ReadDownloadImage(path, DownUpType::Application), (Bytes{6, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(ReadDownloadImage(path, DownUpType::ApplicationWithMore), image);
  image[0] = 10;
  ASSERT_TRUE(os::ReplaceFile(path, image));
  EXPECT_EQ(ReadDownloadImage(path, DownUpType::Application), std::nullopt)
      << "a length above the file's size";
  EXPECT_EQ(ReadDownloadImage(folder_.Get() / "missing", DownUpType::Firmware), std::nullopt);
}

TEST_F(EthernetExchange, ErasesTheLoggerOnThePortItIsGivenAndSaysWhenItCouldNot) {
  test::ManualClock clock;
  Bytes start;
  {
    // The panel reads the start frame and closes without an answer, and that still counts as
    // success; the erase then takes 15 s on the manual clock. Leaving the scope removes the
    // listener, which the second call below relies on.
    FakePanel panel({[&](PanelEnd& end) { start = end.Read(14); }});
    EXPECT_TRUE(EraseUnitLogger(view_, clock, kLoopback, kPort, 522, kShortTimes));
  }
  EXPECT_EQ(start, (Bytes{0x0A, 0x02, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0}));
  EXPECT_EQ(clock.now, std::chrono::microseconds(15s));
  EXPECT_EQ(view_.statuses.back(), "Download completed successfully.");
  EXPECT_FALSE(EraseUnitLogger(view_, clock, kLoopback, kPort, 522, kShortTimes))
      << "nobody listens";
  EXPECT_EQ(view_.statuses.back(), "Connection with device failed.");

  // The start frame can not go out within its time: the erase failed, and nothing says that the
  // download went well.
  EthernetTimes noTimeToSend = kShortTimes;
  noTimeToSend.answer = 0s;
  view_.statuses.clear();
  {
    FakePanel panel({[](PanelEnd& end) { end.Read(14); }});
    // True although the erase failed: in this test false comes with a connection that could not be
    // made, and the failed erase is told by the status text.
    EXPECT_TRUE(EraseUnitLogger(view_, clock, kLoopback, kPort, 522, noTimeToSend));
  }
  EXPECT_EQ(view_.statuses.back(),
            "Incorrect response for setup frame. Logger memory erasing failed.");
  EXPECT_EQ(std::ranges::count(view_.statuses, "Download completed successfully."), 0);
}

/// A panel that takes a download of `frames` frames and answers each frame with `answer`.
FakePanel::Script TakesDownload(std::size_t bytes, Bytes answer = kOk) {
  // `bytes` and `answer` are copied because the script runs after this function has returned. The
  // start frame is always accepted; `answer` goes to the data frames, so a refusal set here
  // strikes a frame and not the start. For 1500 bytes it reads 1400, then 100.
  return [bytes, answer](PanelEnd& end) {
    end.Read(14), end.Write(kOk);
    for (std::size_t at = 0; at < bytes; at += 1400) {
      end.Read(std::min<std::size_t>(1400, bytes - at));
      end.Write(answer);
    }
  };
}

TEST_F(EthernetExchange, ReadsTheFileBeforeConnectingAndSaysWhyAStepFailed) {
  test::ScriptedPrompts prompts;
  test::ManualClock clock;
  EthernetSteps steps(prompts, view_, clock, kShortTimes);
  EthernetFiles files{.ladder = folder_.Get() / "Ladder.bin"};
  const EthernetTarget target{kLoopback, kPort};
  // Nobody listens: a connection first would be refused, before the file was looked at.
  EXPECT_FALSE(steps.Download(DownloadChoice::Ladder, files, target, 1, false));
  EXPECT_EQ(prompts.TakeShown(), (std::vector<std::string>{"File Not Found"}));
  ASSERT_TRUE(os::ReplaceFile(files.ladder, Pattern(1500)));
  {
    // The refusal of the first frame ends the download, so the script's second data Read comes
    // back short when the connection closes, and the script still runs to its end.
    FakePanel panel({TakesDownload(1500, {'N', 'O', 0})});
    EXPECT_FALSE(steps.Download(DownloadChoice::Ladder, files, target, 1, false));
  }
  EXPECT_EQ(prompts.TakeShown(),
            (std::vector<std::string>{"Incorrect response for data frame. Download failed."}));
  EXPECT_EQ(prompts.LastCaption(), "Error");
}

TEST_F(EthernetExchange, ErasesTheLoggerOnThePortAfterTheDownloadPortOnceTheUserAgrees) {
  test::ScriptedPrompts prompts;
  test::ManualClock clock;
  EthernetSteps steps(prompts, view_, clock, kShortTimes);
  const EthernetFiles files{.downloadImage = folder_.Get() / "dnld_ovk.ovz"};
  Bytes image = Pattern(2000);
  image[0] = 0xD0, image[1] = 0x07, image[2] = 0, image[3] = 0;  // the panel part: 2000 bytes
  ASSERT_TRUE(os::ReplaceFile(files.downloadImage, image));
  Bytes erase;
  // The answer has to be queued before Download asks whether to erase.
  prompts.WillAnswer(os::Answer::Yes);
  {
    // Both panels must listen before the call, since one Download makes both connections: 5000 for
    // the image, 5001 for the erase.
    FakePanel download({TakesDownload(2000)});
    FakePanel upload({[&](PanelEnd& end) { erase = end.Read(14); }}, kPort + 1);
    EXPECT_TRUE(steps.Download(DownloadChoice::Application, files, {kLoopback, kPort}, 523, true));
  }
  EXPECT_EQ(prompts.TakeShown(),
            (std::vector<std::string>{"Application has logger information defined. Do you want "
                                      "to erase/clear logger memory in unit?"}));
  EXPECT_EQ(erase, (Bytes{0x0B, 0x02, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0}));
  EXPECT_EQ(view_.statuses.back(), "Download completed successfully.");
}

/// A panel that uploads an application of ten bytes.
void UploadsTenBytes(PanelEnd& end) {
  // Each Read(3) takes the client's acknowledgement. The announcement names 10 bytes in 1 frame,
  // and the frame itself is 11 bytes long with the closing zero.
  end.Read(14), end.Write(kOk), end.Read(3);
  end.Write({1, 0, 11, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0});
  end.Read(3);
  Bytes frame = Pattern(10);
  frame.push_back(0);
  end.Write(frame);
  end.Read(3);
}

TEST_F(EthernetExchange, ReachesNoPanelOnAPortPastTheLast) {
  test::ScriptedPrompts prompts;
  test::ManualClock clock;
  EthernetSteps steps(prompts, view_, clock, kShortTimes);
  const EthernetFiles files{.downloadImage = folder_.Get() / "dnld_ovk.ovz"};
  Bytes image = Pattern(100);
  image[0] = 100, image[1] = image[2] = image[3] = 0;
  ASSERT_TRUE(os::ReplaceFile(files.downloadImage, image));
  {
    // 70000 cut to 16 bits would be this port.
    FakePanel cut({TakesDownload(100)}, std::uint16_t(70000));
    // 70000 less 65536 is 4464, where the panel above waits. No connection comes, so its
    // destructor waits the full five seconds.
    EXPECT_FALSE(
        steps.Download(DownloadChoice::Application, files, {kLoopback, 70000}, 523, false));
  }
  EXPECT_EQ(
      prompts.TakeShown(),
      (std::vector<std::string>{"Unit with selected IP Address is not found in the Netwok."}));
}

// A proxy that the PC's other programs go through can not reach a panel on the machine's network.
TEST_F(EthernetExchange, ReachesThePanelDirectlyWhateverProxyThePcNames) {
  const QNetworkProxy before = QNetworkProxy::applicationProxy();
  // The proxy setting holds for the whole process, so it is put back below as soon as the
  // connection attempt is over. Nothing in this test listens at the named address, so a connection
  // through it would fail.
  QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, "127.0.0.1", 9));
  // The panel listens on the tap's address, not on the loopback as in the other tests: Qt takes a
  // connection to the loopback past any proxy, so there the test would pass with the proxy used.
  const std::uint32_t tapSide = ntohl(::inet_addr(test::NetworkNamespace::kHostAddress));
  // The script holds the connection open until the channel closes it. The channel is declared
  // after the panel and is therefore destroyed first, which ends this Read and lets the panel
  // finish.
  FakePanel panel({[](PanelEnd& end) { end.Read(1); }}, kPort, tapSide);
  EthernetChannel channel(tapSide, kPort, kShortTimes);
  const TransferResult connected = channel.Connect();
  QNetworkProxy::setApplicationProxy(before);
  EXPECT_EQ(connected, TransferResult::Success);
}

TEST_F(EthernetExchange, FailsAnUploadWhoseFileCannotBeWritten) {
  test::ScriptedPrompts prompts;
  test::ManualClock clock;
  EthernetSteps steps(prompts, view_, clock, kShortTimes);
  // A regular file stands where the path needs a folder, so writing fails whatever rights the test
  // runs with.
  ASSERT_TRUE(os::ReplaceFile(folder_.Get() / "file", AsBytes("not a folder")));
  const EthernetFiles files{.uploadImage = folder_.Get() / "file" / "upld_ovk.ovz"};
  FakePanel panel({UploadsTenBytes});
  EXPECT_FALSE(steps.Upload(UploadChoice::Application, files, {kLoopback, kPort}));
  EXPECT_EQ(prompts.TakeShown(),
            (std::vector<std::string>{"The received file could not be written."}));
}

TEST_F(EthernetExchange, StopsTheLoggedDataAfterAFailedFirstPart) {
  test::ScriptedPrompts prompts;
  test::ManualClock clock;
  EthernetSteps steps(prompts, view_, clock, kShortTimes);
  const EthernetFiles files{.uploadImage = folder_.Get() / "upld_ovk.ovz",
                            .firmwareOrLoggedData = folder_.Get() / "Logger.bin"};
  auto refused = [](PanelEnd& end) { end.Read(14), end.Write({'E', 'R', 'R', 'O', 'R', 0}); };
  {
    // Two scripts cover the application and the first part of the logged data. A try at the second
    // part would find no script and add another message, which the exact list of prompts rules
    // out.
    FakePanel panel({UploadsTenBytes, refused});
    EXPECT_FALSE(steps.Upload(UploadChoice::ApplicationAndLoggedData, files, {kLoopback, kPort}));
  }
  EXPECT_EQ(prompts.TakeShown(),
            (std::vector<std::string>{"Application received  successfully.", "Product mismatch!"}));
  EXPECT_EQ(*os::ReadFile(files.uploadImage), Pattern(10));
  EXPECT_FALSE(os::FileExists(files.firmwareOrLoggedData));
}

}  // namespace
}  // namespace orvek::transfer

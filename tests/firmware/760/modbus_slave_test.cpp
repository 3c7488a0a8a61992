// The 760 as Modbus RTU slave on port 1, asked by an independent Modbus poll program, and by
// frames written by hand where that program would accept a wrong answer.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware {
namespace {

constexpr int kSelf = 7;
constexpr std::uint16_t kPopup = 65010;

/// A row of the panel's map as the master sees it: coils or holding registers, by PDU address.
struct MapRow {
  const char* name;
  bool coils;
  int first;
  int count;
  bool writable;
};
constexpr MapRow kMap[] = {
    {"input coils", true, 0, 100, false},
    {"output coils", true, 10000, 100, true},
    {"system coils", true, 20000, 100, true},
    {"internal coils", true, 30000, 5000, true},
    {"timers", false, 0, 128, true},
    {"counters", false, 10000, 356, true},
    {"system registers", false, 20000, 64, true},
    {"EEPROM registers", false, 30000, 1400, true},
    {"input coil words", false, 40000, 7, false},
    {"output coil words", false, 41000, 7, true},
    {"internal coil words", false, 42000, 313, true},
    {"data registers", false, 50000, 1000, true},
};

class ModbusSlave : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = test::BuildApplicationImages(
        *home, test::MakeApplication({.slaveAddress = kSelf, .popup = kPopup}));
  }
  static void TearDownTestSuite() { home.reset(); }

  void SetUp() override {
    panel = std::make_unique<test::RunningPanel>(images, true);
    panel->Run(4500);  // Start-up, up to the application's first screen.
  }

  /// Runs the poll program once against the panel while the panel runs; its output. Its time-out
  /// is long, since a busy machine may run the panel slower than the wall clock.
  std::string Poll(const std::vector<std::string>& options) {
    const Path output = folder.Get() / "mbpoll.txt";
    std::vector<std::string> words = {
        "mbpoll", "-m", "rtu", "-b", "19200", "-P", "none", "-a", std::to_string(kSelf),
        "-0",     "-1", "-o",  "5"};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.begin() + 1, panel->Port1().string());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(out, 2);
      execvp("mbpoll", argv.data());
      _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) panel->Run(20);
    std::ifstream file(output);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  /// The values a read printed, or none when it failed.
  std::vector<int> Read(bool coils, int first, int count = 1) {
    const std::string text =
        Poll({"-t", coils ? "0" : "4", "-r", std::to_string(first), "-c", std::to_string(count)});
    std::vector<int> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find("]:");
      if (line.starts_with("[") && at != std::string::npos) {
        values.push_back(std::stoi(line.substr(at + 2)));
      }
    }
    return values;
  }

  bool Write(bool coils, int first, int value) {
    const std::string text =
        Poll({"-t", coils ? "0" : "4", "-r", std::to_string(first), std::to_string(value)});
    return text.find("Written 1 references") != std::string::npos;
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static test::ApplicationImages images;
  orvek::test::TemporaryFolder folder;
  std::unique_ptr<test::RunningPanel> panel;
};

TEST_F(ModbusSlave, ReadsEveryRowOfTheMapAndWritesWhereItMay) {
  for (const MapRow& row : kMap) {
    SCOPED_TRACE(row.name);
    const int last = row.first + row.count - 1;
    EXPECT_EQ(Read(row.coils, row.first).size(), 1u);
    EXPECT_EQ(Read(row.coils, last).size(), 1u);
    EXPECT_TRUE(Read(row.coils, last, 2).empty()) << "a run past the row's end";
    const int value = row.coils ? 1 : 4660;
    EXPECT_EQ(Write(row.coils, last, value), row.writable);
    if (row.writable) {
      EXPECT_EQ(Read(row.coils, last), std::vector<int>{value});
    }
  }
}

// A PC on the slave's line: its command byte alone, then its word, each after a long silence.
TEST_F(ModbusSlave, LetsAPcStartADownloadOnItsLine) {
  constexpr int kSilence = 800;  // ms after which the slave looks for a PC in what came
  test::RawLine pc(panel->Port1());
  EXPECT_EQ(pc.Ask(*panel, {0x12}, kSilence * 5 / 4), std::vector<std::uint8_t>{}) << "no command";
  // The answer comes after one silence; the word follows before the next one ends, which would
  // forget the command.
  EXPECT_EQ(pc.Ask(*panel, {0xEE}, kSilence * 3 / 2), std::vector<std::uint8_t>{0xF0});
  EXPECT_EQ(pc.Ask(*panel, {'T', 'E', 'V', 'O'}, kSilence * 3), std::vector<std::uint8_t>{0xEE})
      << "the boot loader answers";
}

TEST_F(ModbusSlave, KeepsAnEepromRegisterOverAPowerCycle) {
  ASSERT_TRUE(Write(false, 30010, 31337));
  panel->PowerCycle();
  panel->Run(4500);
  EXPECT_EQ(Read(false, 30010), std::vector<int>{31337});
}

TEST_F(ModbusSlave, OpensAndClosesThePopupThatTheMasterAsksFor) {
  ASSERT_TRUE(Write(false, 20023, kPopup));
  ASSERT_TRUE(Write(true, 20020, 1));
  panel->Run(500);
  panel->SavePicture("modbus_slave_popup");
  EXPECT_TRUE(panel->ShowsText(test::kPopupTextRect, test::kPopupText));
  ASSERT_TRUE(Write(true, 20020, 0));
  panel->Run(500);
  EXPECT_FALSE(panel->ShowsText(test::kPopupTextRect, test::kPopupText));
}

TEST_F(ModbusSlave, AnswersFramesByteForByte) {
  test::RawLine master(panel->Port1());
  const auto request = test::RawLine::WithCrc({kSelf, 0x06, 0xC3, 0x50, 0x12, 0x34});
  EXPECT_EQ(master.Ask(*panel, request), request) << "a register write echoes the request";
  EXPECT_EQ(master.Ask(*panel, test::RawLine::WithCrc({kSelf, 0x03, 0xC3, 0x50, 0x00, 0x01})),
            test::RawLine::WithCrc({kSelf, 0x03, 0x02, 0x12, 0x34}));

  const std::vector<std::vector<std::uint8_t>> refused = {
      // Two registers, but a byte count of 2 and two data bytes.
      {kSelf, 0x10, 0xC3, 0x50, 0x00, 0x02, 0x02, 0x00, 0x01},
      // No register at all.
      {kSelf, 0x10, 0xC3, 0x50, 0x00, 0x00, 0x00},
      // More coils than a frame can carry.
      {kSelf, 0x01, 0x75, 0x30, 0x07, 0xD1},
  };
  for (const auto& frame : refused) {
    EXPECT_EQ(master.Ask(*panel, test::RawLine::WithCrc(frame)),
              test::RawLine::WithCrc({kSelf, static_cast<std::uint8_t>(frame[1] | 0x80), 0x03}));
  }
  EXPECT_TRUE(
      master.Ask(*panel, test::RawLine::WithCrc({kSelf + 1, 0x03, 0xC3, 0x50, 0x00, 0x01})).empty())
      << "another node's request";
}

/// The 760q, whose lines are RS-485: the slave turns its line to sending for each answer, and back
/// to listening once the answer has gone, or the next request is lost.
class ModbusSlaveOnRs485 : public ModbusSlave {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = test::BuildApplicationImages(
        *home, test::MakeApplication({.slaveAddress = kSelf, .product = 688}));
  }
  // Its start-up shows the Ethernet screen before the slave listens.
  void SetUp() override {
    ModbusSlave::SetUp();
    panel->Run(12000);
  }
};

TEST_F(ModbusSlaveOnRs485, AnswersRequestAfterRequestOnItsLine) {
  ASSERT_EQ(images.board, "760q");
  for (int n = 0; n < 3; ++n) EXPECT_EQ(Read(false, 50000 + n, 2).size(), 2u) << "read " << n;
  EXPECT_TRUE(Write(false, 50010, 4660));
  EXPECT_EQ(Read(false, 50010), std::vector<int>{4660});
}

}  // namespace
}  // namespace orvek::firmware

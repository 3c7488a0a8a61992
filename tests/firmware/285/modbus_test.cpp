// The 545 as Modbus RTU master on either port, against a server of an independent Modbus library,
// and as slave, asked by an independent Modbus poll program: over the emulated RS-485 lines, which
// turn to sending for each frame and back to listening after its last stop bit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/modbus/modbus_server.h"

namespace orvek::firmware {
namespace {

using orvek::test::ModbusServer;

constexpr std::uint16_t kProduct = 681;  // On its side: the 545mf board.
constexpr raster::Rect kHolding = {100, 100, 199, 119};
constexpr raster::Rect kCoil = {100, 150, 199, 169};

// The addresses here count from 1 and the server's from 0: "400001" is the server's Holding(0),
// and "000003" is its Coil(2).
test::PlcApplication Master(formats::Port port) {
  return {.nodes = {1},
          .port = port,
          .shown = {{.address = "400001", .rect = kHolding}, {.address = "000003", .rect = kCoil}},
          .product = kProduct};
}

class ModbusMaster285 : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The test parameter is the port number, and the same number goes to RunningPanel below, so
    // the project and the emulated line agree on the port.
    const formats::Port port = GetParam() == 2 ? formats::Port::Com2 : formats::Port::Com1;
    images_ = test::BuildApplicationImages(home_, test::MakeApplication(Master(port)));
    ASSERT_EQ(images_.board, "545mf");
    panel_ = std::make_unique<test::RunningPanel>(images_, false, GetParam());
    server_ = std::make_unique<ModbusServer>(panel_->Link(), 1);
    panel_->WaitForPeer([this] { return server_->DealtWith(); });
  }
  void TearDown() override {
    // The server was made on the panel's link, so it goes first.
    server_.reset();
    panel_.reset();
  }

  // Looks before each 100 ms step and once more after the last, so 3000 ms means up to 30 steps
  // and 31 looks. Text that is already there returns true without running the panel.
  bool RunUntilShown(const raster::Rect& rect, const std::string& text, int milliseconds) {
    for (int ran = 0; ran < milliseconds; ran += 100) {
      if (panel_->ShowsText(rect, text)) return true;
      panel_->Run(100);
    }
    return panel_->ShowsText(rect, text);
  }

  orvek::test::TemporaryHome home_;
  test::ApplicationImages images_;
  std::unique_ptr<test::RunningPanel> panel_;
  std::unique_ptr<ModbusServer> server_;
};

TEST_P(ModbusMaster285, ShowsThePlcsRegistersAndFollowsAChange) {
  server_->Holding(0, 1234);
  server_->Coil(2, true);
  // The display pads the register to five digits, hence 01234 for 1234.
  EXPECT_TRUE(RunUntilShown(kHolding, "01234", 20000));
  panel_->SavePicture("modbus_master_545mf_port" + std::to_string(GetParam()));
  // Looked at without running further, so the coil must be on the screen by the time the register
  // is.
  EXPECT_TRUE(panel_->ShowsText(kCoil, "ON"));
  server_->Holding(0, 5678);
  EXPECT_TRUE(RunUntilShown(kHolding, "05678", 3000)) << "the changed register";
}

INSTANTIATE_TEST_SUITE_P(Ports, ModbusMaster285, testing::Values(1, 2),
                         [](const auto& info) { return "Port" + std::to_string(info.param); });

// Used both as the panel's slave address and as the address that the poll program asks for.
constexpr int kSelf = 7;

// The slave answers a poll program's reads and writes of its data registers, on either port.
class ModbusSlave285 : public testing::TestWithParam<int> {};

TEST_P(ModbusSlave285, AnswersAPollProgramsReadsAndWrites) {
  const formats::Port port = GetParam() == 2 ? formats::Port::Com2 : formats::Port::Com1;
  orvek::test::TemporaryHome home;
  const test::ApplicationImages images = test::BuildApplicationImages(
      home, test::MakeApplication({.port = port, .slaveAddress = kSelf, .product = kProduct}));
  test::RunningPanel panel(images, true, GetParam());
  panel.Run(4500);
  orvek::test::TemporaryFolder folder;
  // Runs mbpoll once with the given options while the panel keeps running, and returns everything
  // it printed. With -0 the reference 50010 goes out unshifted, and -1 makes it poll once and end.
  const auto poll = [&](std::vector<std::string> options) {
    const Path output = folder.Get() / "mbpoll.txt";
    std::vector<std::string> words = {
        "mbpoll", panel.Port1().string(), "-m", "rtu", "-b", "19200", "-P", "none",
        "-a",     std::to_string(kSelf),  "-0", "-1",  "-o", "5"};
    words.insert(words.end(), options.begin(), options.end());
    // The pointers refer into `words`, so they are collected only after the last insert, which
    // could move the strings. execvp needs the closing null pointer.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(out, 2);
      execvp("mbpoll", argv.data());
      // Reached only if execvp fails. _exit ends the child without running the test program's exit
      // handlers or flushing its copied buffers.
      _exit(127);
    }
    // WNOHANG makes waitpid return 0 while the child lives, and the panel runs 20 ms each time
    // round. A blocking wait would stop the emulation, and the poll would get no answer.
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) panel.Run(20);
    std::ifstream file(output);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  };
  // A value after the options makes mbpoll write. The second call has none and reads back the 4660
  // left by this one, so their order matters.
  EXPECT_NE(poll({"-t", "4", "-r", "50010", "4660"}).find("Written 1 references"),
            std::string::npos);
  EXPECT_NE(poll({"-t", "4", "-r", "50010"}).find("[50010]: \t4660"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ports, ModbusSlave285, testing::Values(1, 2),
                         [](const auto& info) { return "Port" + std::to_string(info.param); });

}  // namespace
}  // namespace orvek::firmware

// The 760 as Modbus TCP slave and as Modbus TCP master on its Ethernet port.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/firmware/760/ethernet_panel.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware::test {
namespace {

/// An application with the panel as Modbus TCP slave on its Ethernet port and as Modbus RTU slave
/// on port 1, whose terminal is a pseudo-terminal.
class ModbusTcpPanel : public EthernetPanel {
 protected:
  // Hides the base's static method of the same name, so it has to call that itself, and first: the
  // build below uses `home`.
  static void SetUpTestSuite() {
    EthernetPanel::SetUpTestSuite();
    model::Application app = test::MakeApplication(
        {.nodes = {}, .port = formats::Port::Com1, .slaveAddress = 1, .product = 522});
    // MakeApplication() sets up just the serial slave on port 1; the Ethernet slave is added by
    // hand as a second role of the same panel.
    model::NetworkNode node;
    node.type = formats::NodeType::Plc;
    node.port = formats::Port::Ethernet;
    node.address = 1;
    node.protocol = formats::kPlcModbusTcpSlave;
    // A digit character, not the number 6.
    node.registerLength = '6';
    node.name = "Client";
    node.definitionFile = "..\\plc\\0131_001.plc";
    app.nodes.InsertNode(std::move(node));
    app.unit.portFunctions[2] = formats::PortFunction::Plc;
    slaveImages = test::BuildApplicationImages(*home, std::move(app));
  }

  // The order matters: the serial link attaches to a port of the board, so the board is made
  // first, and the images are in flash before Start(). The link's path, com1_, is what mbpoll
  // later opens as its serial device.
  void OpenSlave() {
    MakeBoard(slaveImages.board, formats::AddressMode::Fixed);
    test::InstallApplicationImages(*board_, slaveImages);
    com1_ = state_->Get() / "com1";
    pty_ = std::make_unique<emulator::PtyLink>(board_->Uart1(), com1_);
    Start({pty_.get()});
  }

  // Start() was given a plain pointer to the link, so the link stays alive through the base's
  // tear-down and is dropped after it.
  void TearDown() override {
    EthernetPanel::TearDown();
    pty_.reset();
  }

  /// Runs until the Ethernet port's slave listens, after the start-up screens.
  testing::AssertionResult RunUntilSlave(int seconds) {
    const auto slave =
        test::SymbolAddress(slaveImages.panel.firmwareElf, "_ZN5orvek8firmware3net12Port3IsSlaveE");
    // Fails at once, since no amount of running would make a missing variable appear.
    if (!slave) return testing::AssertionFailure() << "no slave in the firmware";
    // Looks every 100 ms of running, so 30 s are 300 looks, and returns at the first that finds
    // the flag set. A failed read counts as not yet.
    for (int step = 0; step < seconds * 10; ++step) {
      Run(100);
      std::uint8_t value = 0;
      if (board_->Peek(*slave, {&value, 1}) && value == 1) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the slave did not start within " << seconds << " s";
  }

  /// mbpoll's output, run beside the panel with `arguments` after its program name.
  std::string Mbpoll(const std::vector<std::string>& arguments, int& status) {
    std::vector<std::string> words = {"mbpoll"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::filesystem::path output = state_->Get() / "mbpoll.txt";
    // The output is returned whatever the status, so that a failing test can print what mbpoll
    // said.
    status = RunBeside(words, 20, output);
    std::ifstream file(output);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  /// The Modbus bytes of the frames that the panel sent from its port 502.
  std::vector<std::vector<std::uint8_t>> SlaveAnswers() const {
    std::vector<std::vector<std::uint8_t>> answers;
    for (const auto& frame : recorder_.frames) {
      // Keeps IPv4 frames that carry TCP. Headers are taken at their plain sizes, 14 bytes of
      // Ethernet, 20 of IP and 20 of TCP, so the Modbus bytes start at 54. The source port at 34
      // leaves out the clients' requests, which have 502 as their destination.
      if (frame.size() < 54 || frame[12] != 0x08 || frame[23] != 6) continue;
      if ((frame[34] << 8 | frame[35]) != 502) continue;
      const std::size_t total = std::size_t(frame[16] << 8 | frame[17]);
      // The IP length counts from byte 14. At 40 or less the frame is bare headers, such as an
      // acknowledgement; beyond the frame's end it is incomplete.
      if (total <= 40 || 14 + total > frame.size()) continue;
      // Ends where the IP length says, so padding of a short frame is left out. An answer of 29
      // bytes has an IP length of 69 and fills bytes 54 to 82.
      answers.emplace_back(frame.begin() + 54, frame.begin() + 14 + long(total));
    }
    return answers;
  }

  inline static test::ApplicationImages slaveImages;
  std::unique_ptr<emulator::PtyLink> pty_;
  Path com1_;
};

TEST_F(ModbusTcpPanel, AnswersReadsOfItsEepromRegistersAndWritesThatTheRtuSlaveReadsBack) {
  OpenSlave();
  ASSERT_TRUE(RunUntilSlave(30));
  int status = -1;
  // The two numbers after the address are values to write, to registers 30003 and 30004: 4660 is
  // 0x1234 and 22136 is 0x5678.
  const std::string written = Mbpoll({"-m", "tcp", "-a", "1", "-t", "4", "-r", "30003", "-1", "-o",
                                      "2", "192.0.2.10", "4660", "22136"},
                                     status);
  EXPECT_EQ(status, 0) << written;
  const std::string read = Mbpoll(
      {"-m", "tcp", "-a", "1", "-t", "4", "-r", "30001", "-c", "10", "-1", "-o", "2", "192.0.2.10"},
      status);
  EXPECT_EQ(status, 0) << read;
  EXPECT_NE(read.find("[30003]: \t4660"), std::string::npos) << read;
  EXPECT_NE(read.find("[30004]: \t22136"), std::string::npos) << read;
  const auto answers = SlaveAnswers();
  ASSERT_FALSE(answers.empty());
  // The ten-register read was the last request, so its answer is the last one recorded.
  const std::vector<std::uint8_t>& last = answers.back();
  ASSERT_EQ(last.size(), 29u) << "the header, unit, function, count and 20 bytes";
  // The length field, 0x0017 = 23, counts what follows it: 29 - 6. Then come unit 1, function 3
  // and 0x14 = 20 bytes of data.
  EXPECT_EQ(std::vector<std::uint8_t>(last.begin() + 4, last.begin() + 9),
            (std::vector<std::uint8_t>{0x00, 0x17, 0x01, 0x03, 0x14}));
  // The data starts at byte 9 with register 30001, so 30003 lies two registers on, at 9 + 2 * 2 =
  // 13, high byte first.
  EXPECT_EQ(std::vector<std::uint8_t>(last.begin() + 13, last.begin() + 17),
            (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}));

  // The serial slave reads the same EEPROM registers.
  const std::string overRtu =
      Mbpoll({"-m", "rtu", "-b", "19200", "-P", "none", "-a", "1", "-t", "4", "-r", "30003", "-c",
              "2", "-1", "-o", "2", com1_.string()},
             status);
  EXPECT_EQ(status, 0) << overRtu;
  EXPECT_NE(overRtu.find("[30003]: \t4660"), std::string::npos) << overRtu;
  EXPECT_NE(overRtu.find("[30004]: \t22136"), std::string::npos) << overRtu;
}

/// Two clients of the slave: one falls silent after its first request, the other asks every five
/// seconds; after 40 s of the panel's time the silent one asks again.
constexpr const char* kAgeingClients = R"(
import socket, struct, sys, time
def ask(client, transaction):
    client.sendall(struct.pack('>HHHBBHH', transaction, 0, 6, 1, 3, 30000, 1))
    answer = client.recv(64)
    if len(answer) != 11: raise OSError('answer of %d bytes' % len(answer))
def panel_ms():
    with open(sys.argv[1]) as clock: return int(clock.read())
silent = socket.create_connection(('192.0.2.10', 502), timeout=5)
busy = socket.create_connection(('192.0.2.10', 502), timeout=5)
ask(silent, 1)
ask(busy, 1)
# The silence is counted in the panel's time, which falls behind the wall clock on a busy machine.
start = panel_ms()
transaction = 2
while panel_ms() - start < 40000:
    time.sleep(5)
    ask(busy, transaction)
    transaction += 1
try:
    ask(silent, 99)
    print('silent answered')
except OSError as failure:
    print('silent refused', type(failure).__name__)
ask(busy, 100)
print('busy answered')
)";

// The silent client pauses for 40 s, past the limit of 30, while the busy one asks every 5 s on
// its own connection. Both outcomes are checked, so freeing the wrong connection, or both, would
// fail.
TEST_F(ModbusTcpPanel, FreesAConnectionThatHasBeenSilentForThirtySeconds) {
  OpenSlave();
  ASSERT_TRUE(RunUntilSlave(30));
  const std::filesystem::path script = state_->Get() / "clients.py";
  std::ofstream(script) << kAgeingClients;
  const std::filesystem::path output = state_->Get() / "clients.txt";
  const std::filesystem::path clock = state_->Get() / "panel_ms.txt";
  // The clock file gives the script the panel's time, by which it measures the silence. The exit
  // status covers the busy client: a failed answer there raises an error that the script does not
  // catch.
  EXPECT_EQ(RunBeside({"/usr/bin/python3", script.string(), clock.string()}, 70, output, clock), 0);
  std::ifstream file(output);
  const std::string said{std::istreambuf_iterator<char>(file), {}};
  // Asks for a reset by name: a panel that merely stopped answering would give the client a
  // timeout, which is printed under another name.
  EXPECT_NE(said.find("silent refused ConnectionResetError"), std::string::npos) << said;
  EXPECT_NE(said.find("busy answered"), std::string::npos) << said;
}

/// A Modbus TCP server beside the panel, on the network's own address and port 5020: holding
/// register n holds 1000 + n, and writes are kept. It serves one connection until it has answered
/// 20 reads and taken a write, or 60 s have passed, then says what it saw.
constexpr const char* kModbusServer = R"(
import socket, struct, time
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(('192.0.2.1', 5020))
server.listen(1)
server.settimeout(60)
reads, units, writes, end = 0, set(), [], time.time() + 60
def take(client, count):
    data = b''
    while len(data) < count:
        more = client.recv(count - len(data))
        if not more: raise EOFError
        data += more
    return data
try:
    client, _ = server.accept()
    client.settimeout(1)
    while time.time() < end and (reads < 20 or not writes):
        try: transaction, protocol, length, unit = struct.unpack('>HHHB', take(client, 7))
        except socket.timeout: continue
        pdu = take(client, length - 1)
        units.add(unit)
        if pdu[0] == 3:
            address, count = struct.unpack('>HH', pdu[1:5])
            answer = bytes([3, 2 * count]) + b''.join(
                struct.pack('>H', 1000 + address + i) for i in range(count))
            reads += 1
        elif pdu[0] == 6:
            writes.append('%d=%d' % struct.unpack('>HH', pdu[1:5]))
            answer = pdu[:5]
        else:
            answer = bytes([pdu[0] | 0x80, 1])
        client.sendall(struct.pack('>HHHB', transaction, 0, len(answer) + 1, unit) + answer)
except (socket.timeout, EOFError, OSError) as failure:
    print('ended', type(failure).__name__)
print('reads', reads, 'units', sorted(units), 'writes', ' '.join(writes))
)";

/// The panel as Modbus TCP master on its Ethernet port: one node, the server above, whose holding
/// register 400001 screen 1 shows, and into whose 400005 the power-on list writes 4660.
class ModbusTcpMasterPanel : public EthernetPanel {
 protected:
  // Used both to place the value on the screen and to find it there again in the test.
  static constexpr raster::Rect kValueRect = {100, 100, 199, 119};

  static void SetUpTestSuite() {
    EthernetPanel::SetUpTestSuite();
    // The address and port must match those the server script binds. Register 400001 travels as
    // address 0 and 400005 as address 4.
    masterImages = test::BuildApplicationImages(
        *home, test::MakeApplication({.nodes = {1},
                                      .port = formats::Port::Ethernet,
                                      .shown = {{.address = "400001", .rect = kValueRect}},
                                      .writes = {{.address = "400005", .value = 4660}},
                                      .responseTimeoutMs = 500,
                                      .product = 522,
                                      .plcAddress = {192, 0, 2, 1},
                                      .plcPort = 5020}));
  }

  void OpenMaster() {
    MakeBoard(masterImages.board, formats::AddressMode::Fixed);
    test::InstallApplicationImages(*board_, masterImages);
    Start();
  }

  inline static test::ApplicationImages masterImages;
};

TEST_F(ModbusTcpMasterPanel, ReadsAndWritesTheRegistersOfAServerOnItsNetwork) {
  OpenMaster();
  const std::filesystem::path script = state_->Get() / "server.py";
  std::ofstream(script) << kModbusServer;
  const std::filesystem::path output = state_->Get() / "server.txt";
  // The script catches socket failures and prints them, so the status alone does not show that the
  // exchange worked; the line it prints decides.
  EXPECT_EQ(RunBeside({"/usr/bin/python3", script.string()}, 90, output), 0);
  std::ifstream file(output);
  const std::string said{std::istreambuf_iterator<char>(file), {}};
  // The server stops once it has 20 reads and a write, so exactly 20 means that the write did not
  // come after them. The line break straight after 4=4660 rules out a second write, and [1] any
  // other unit.
  EXPECT_NE(said.find("reads 20 units [1] writes 4=4660\n"), std::string::npos)
      << "the power-on list's write, then the reads of the screen: " << said;
  // Gives the panel time to draw the last value it read; the server has ended by now.
  Run(500);
  KeepPicture("ethernet_modbus_master");
  // The server answers address 0 with 1000 + 0, which the screen shows in five digits.
  EXPECT_TRUE(test::ShowsText(*board_, kValueRect, "01000")) << "holding register 400001";
}

}  // namespace
}  // namespace orvek::firmware::test

/*
 * Runs a MonitorSession against FakePanel, a small Modbus station held in two maps, over the fake
 * line. The tags come from a STagInfo.bin that the fixture writes; RebuildTagsAndBlocks turns them
 * into a sorted list and into blocks to read, Connect looks for the station, and a pass fetches
 * the blocks. Values have to be asked for after WaitForPass. The tests cover how tags are grouped,
 * what is shown and when, what a write sends, and the refusals.
 */
#include "tools/scrwatch/monitor/monitor_session.h"

#include <gmock/gmock.h>

#include <map>

#include "tests/support/folders.h"
#include "tests/support/manual_clock.h"
#include "tests/support/outcomes.h"
#include "tests/tools/scrwatch/monitor/fake_line.h"

namespace orvek::test {
namespace {

using namespace scrwatch;
using testing::ElementsAre;

// Builds a tag file: a two-byte count, low byte first, then each text after its length in one
// byte. The count is given apart from the texts so that a test can promise more than the file
// holds.
Bytes TagInfo(int count, const std::vector<std::string>& texts) {
  Bytes file{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
  for (const std::string& text : texts) {
    file.push_back(static_cast<std::uint8_t>(text.size()));
    file.insert(file.end(), text.begin(), text.end());
  }
  return file;
}

std::vector<MonitorBlock> BlocksOf(const std::vector<std::string>& addresses) {
  return BuildBlockList(addresses);
}

/// A panel of 16-bit registers and coils at their wire addresses, which refuses writes where
/// the panel does: to its inputs.
struct FakePanel {
  // Reading an address nobody set makes an entry of 0 or false, so tests fill in just what they
  // care about.
  std::map<int, std::uint16_t> registers;
  std::map<int, bool> coils;

  Bytes Answer(const Bytes& request) {
    const int address = request[2] << 8 | request[3];
    // The second word is the number of items for a read and the new value for a write.
    const int word = request[4] << 8 | request[5];
    switch (request[1]) {
      case 3: {
        Bytes answer{request[0], 3, static_cast<std::uint8_t>(2 * word)};
        for (int i = 0; i < word; ++i) {
          answer.push_back(static_cast<std::uint8_t>(registers[address + i] >> 8));
          answer.push_back(static_cast<std::uint8_t>(registers[address + i]));
        }
        return WithCrc(answer);
      }
      case 1: {
        Bytes answer{request[0], 1, static_cast<std::uint8_t>((word + 7) / 8)};
        answer.resize(3 + answer[2]);
        for (int i = 0; i < word; ++i) {
          // Coils are packed from the lowest bit up: in a read from 64, coil 70 is item 6 and so
          // bit 6 of the first data byte.
          if (coils[address + i]) answer[3 + i / 8] |= static_cast<std::uint8_t>(1 << i % 8);
        }
        return WithCrc(answer);
      }
      case 5:
        // A refusal repeats the function with its top bit set, 5 becoming 0x85, followed by the
        // exception code. Nothing is stored.
        if (address < 100) return WithCrc({request[0], 0x85, 2});
        coils[address] = word == 0xFF00;
        return Bytes(request.begin(), request.end());
      case 6:
        if (address >= 40000 && address < 40007) return WithCrc({request[0], 0x86, 2});
        registers[address] = static_cast<std::uint16_t>(word);
        return Bytes(request.begin(), request.end());
    }
    // Other functions get no bytes, which the master sees as silence.
    return {};
  }
};

class Monitor : public testing::Test {
 protected:
  void SetUp() override { Write(TagInfo(5, {"D0000", "C0005", "X0070", "X0001", "K0042"})); }
  void Write(const Bytes& tagInfo) { ASSERT_OK(os::ReplaceFile(folder / "STagInfo.bin", tagInfo)); }

  TemporaryFolder folder;
  ManualClock clock;
  FakePanel panel;
  std::vector<Bytes> sent;
  // The opener calls into panel and fills sent, so both are declared before the session. The tag
  // file is written later, in SetUp, and read by RebuildTagsAndBlocks.
  MonitorSession session{
      folder.Get(), FakeOpener([this](const Bytes& r) { return panel.Answer(r); }, &sent), clock};
};

// A register block runs from its first tag to its last and holds at most 16: D0003 to D0005 is 3
// long, and D0030 would make it 28, so it starts another. Coil blocks start at multiples of 64 and
// are 64 long unless the area ends first: X0070 falls in the one at 64, which has 36 coils up to
// X0099.
TEST_F(Monitor, BlocksSpanTheirTagsAndCoilsEndWithTheirArea) {
  const struct {
    std::vector<std::string> tags;
    std::vector<MonitorBlock> blocks;
  } cases[] = {
      {{"D0003", "D0005", "D0030", "B0010", "B0070"},
       {{"D0003", 3}, {"D0030", 1}, {"B0000", 64}, {"B0064", 64}}},
      {{"D0000", "D0015", "D0016", "D0031", "D0032", "D0040"},
       {{"D0000", 16}, {"D0016", 16}, {"D0032", 9}}},
      // The last run of an area reads exactly its coils, so that its last ones are read too.
      {{"B4995", "X0070", "s0099", "Y0000"},
       {{"B4992", 8}, {"X0064", 36}, {"s0064", 36}, {"Y0000", 64}}},
      {{"C0005"}, {{"C0005", 1}}},
      // Texts that no block can hold keep their rows and get no block.
      {{std::string(48, 'D'), "D0000000000001", "D9999999999", "D2000", "S0064", "O0001", ""}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tags = c.tags;
    // The tags are put in order before the blocks are built, as a block grows along neighbouring
    // addresses.
    SortTagAddressList(tags);
    EXPECT_THAT(BlocksOf(tags), testing::UnorderedElementsAreArray(c.blocks)) << c.tags[0];
  }
}

TEST_F(Monitor, TakesEachTagOnceAndSurvivesAShortFile) {
  // The count says four but three texts follow; those three are still taken. D0005 stands twice in
  // the file and B0001 also comes from the user block, yet each is listed once.
  Write(TagInfo(4, {"D0005", "B0001", "D0005"}));
  session.AddUserBlock({"B0001", "D0002"});
  ASSERT_OK(session.RebuildTagsAndBlocks());
  EXPECT_THAT(session.Addresses(), ElementsAre("B0001", "D0002", "D0005"));

  ASSERT_OK(os::RemoveFile(folder / "STagInfo.bin"));
  EXPECT_EQ(RefusalText(session.RebuildTagsAndBlocks()), "Error in Opening file STagInfo.bin");
  // A failed rebuild empties the list, the user's addresses included, and without tags Connect
  // refuses.
  EXPECT_TRUE(session.Addresses().empty());
  EXPECT_EQ(RefusalText(session.Connect()),
            "Tags are not defined, hence communication can not be started.");
}

TEST_F(Monitor, ShowsLiveValuesOnlyOnceConnected) {
  panel.registers[50000] = 640;
  panel.registers[10010] = 0x1170;  // Counter C0005 holds 70000.
  panel.registers[10011] = 1;
  panel.coils[70] = true;
  ASSERT_OK(session.RebuildTagsAndBlocks());
  EXPECT_EQ(session.ValueText("D0000"), "!");
  // Even K0042, whose number is in its own name, shows "!" until the session is connected.
  EXPECT_EQ(session.ValueText("K0042"), "!");

  ASSERT_OK(session.Connect());
  ASSERT_OK(session.StartPass());
  session.WaitForPass();
  EXPECT_EQ(session.ValueText("D0000"), "640");
  EXPECT_EQ(session.ValueText("C0005"), "70000");
  EXPECT_EQ(session.ValueText("X0070"), "1");
  EXPECT_EQ(session.ValueText("X0001"), "0");
  EXPECT_EQ(session.ValueText("K0042"), "42");
  // O0001 has no value text at all, which differs from the "!" of a value not yet known.
  EXPECT_EQ(session.ValueText("O0001"), std::nullopt);

  session.Disconnect();
  EXPECT_EQ(session.ValueText("D0000"), "!");
}

TEST_F(Monitor, WritesBothWordsOfACounterAndKeepsOnlyWhatThePanelTook) {
  panel.registers[10010] = 0x1170;
  panel.registers[10011] = 1;
  ASSERT_OK(session.RebuildTagsAndBlocks());
  ASSERT_OK(session.Connect());
  ASSERT_OK(session.StartPass());
  session.WaitForPass();
  // Drops the frames of connecting and of the pass, so that the writes alone are compared.
  sent.clear();

  // The high word has to be written too: with the old 1 left in it the counter would hold 65541
  // instead of 5.
  EXPECT_EQ(session.Write("C0005", "5"), kOk);
  EXPECT_THAT(sent, ElementsAre(Bytes{1, 6, 0x27, 0x1A, 0, 5, 0x62, 0xBA},
                                Bytes{1, 6, 0x27, 0x1B, 0, 0, 0xF3, 0x79}));
  EXPECT_EQ(session.ValueText("C0005"), "5");

  // The panel refuses its inputs: the copy keeps what the panel holds.
  EXPECT_EQ(session.Write("X0001", "1"), kException + 2);
  EXPECT_EQ(session.ValueText("X0001"), "0");
  // An empty text is accepted and leaves 0 in the register.
  EXPECT_EQ(session.Write("D0000", ""), kOk);
  EXPECT_EQ(panel.registers[50000], 0);
  EXPECT_EQ(LargestValueText("Y0001"), "1");
  EXPECT_EQ(LargestValueText("D0001"), "65535");
}

TEST_F(Monitor, TellsWhenTheStationDoesNotAnswer) {
  // Tags are needed first, or Connect would refuse for want of them and never get to the line.
  ASSERT_OK(session.RebuildTagsAndBlocks());
  session.settings.slaveAddress = 2;
  // The index counts from 0 and the message from 1, so 1 is named COM2.
  session.settings.comPortIndex = 1;
  MonitorSession silent(folder.Get(), FakeOpener([](const Bytes&) { return Bytes{}; }), clock);
  silent.settings = session.settings;
  ASSERT_OK(silent.RebuildTagsAndBlocks());
  const Status connected = silent.Connect();
  EXPECT_EQ(RefusalText(connected),
            "Slave device with station ID 002 not found connected on IBM port COM2.\nPlease ensure "
            "that communication settings defined are matching with slave device.");
  EXPECT_FALSE(silent.Connected());

  // Index 8 would be a ninth port, which cannot be opened, so the message is about the port and
  // not the station.
  session.settings.comPortIndex = 8;
  EXPECT_EQ(RefusalText(session.Connect()),
            "Can not open selected COM port.This port is either busy or not available.");
}

}  // namespace
}  // namespace orvek::test

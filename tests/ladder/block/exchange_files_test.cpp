/*
 * Checks the files that carry a launch record, an editor title and the operand ranges, both as
 * stored text and as read back. The fixture gives each test a fresh folder in which the exchange
 * file does not exist yet, so reading a missing file can be tested first. The last test publishes
 * a title in a temporary home and runs a listener on a second thread, to show that the close call
 * waits for the listener's handler.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QEventLoop>

#include "ladder/block/editor_exchange.h"
#include "ladder/block/range_profile.h"
#include "platform/os/instance.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::ladder {
namespace {

using test::Must;

class ExchangeFiles : public testing::Test {
 protected:
  std::string Contents() const { return Must(os::ReadTextFile(file)); }

  test::TemporaryFolder folder;
  // Built from folder, so it has to be declared after it.
  Path file = folder / "exchange";
};

TEST_F(ExchangeFiles, ALaunchRecordReplacesOnlyTheFirstRecord) {
  Must(WriteEditorLaunchRecord(file, {"A1"}));
  EXPECT_EQ(Contents(), "\2\2A1");
  EXPECT_EQ(Must(ReadEditorLaunchRecord(file)).blockName, "A1");

  // The record with a name takes four bytes, \2, the length 2 and "A1", and the one without takes
  // one. Text behind it must survive the change in length, so "tail" moves up three places.
  Must(os::ReplaceFile(file, Contents() + "tail"));
  Must(WriteEditorLaunchRecord(file, {}));
  EXPECT_EQ(Contents(), "\1tail");
  EXPECT_EQ(Must(ReadEditorLaunchRecord(file)).blockName, std::nullopt);
}

TEST_F(ExchangeFiles, AMissingCutOrOverlongLaunchRecordIsRefused) {
  EXPECT_FALSE(ReadEditorLaunchRecord(file));
  // The first record states five characters but holds two. The second is complete, since octal 35
  // is 29, and is refused for the length of its name.
  for (const std::string& record : {std::string("\2\5Ab"), "\2\35" + std::string(29, 'n')}) {
    Must(os::ReplaceFile(file, record));
    EXPECT_FALSE(ReadEditorLaunchRecord(file));
  }
}

TEST_F(ExchangeFiles, TheTitleIsPublished) {
  EXPECT_EQ(ReadEditorTitleRecord(file), std::nullopt);
  Must(WriteEditorTitleRecord(file, EditorTitle("Main")));
  EXPECT_EQ(Contents(), "[Name]\r\nBlock_Name = EDIT LOGIC BLOCK - [Main]\r\n");
  EXPECT_EQ(ReadEditorTitleRecord(file), "EDIT LOGIC BLOCK - [Main]");
}

TEST_F(ExchangeFiles, TheRangeProfileCarriesTheProductAndTheLimits) {
  // A missing file is not a refusal here: the product and each looked-up range read "Error"
  // instead.
  EXPECT_EQ(ReadLadderRangeProfile(file), LadderRangeProfile{"Error"});
  EXPECT_EQ(ReadLadderRangeProfile(file).ReadLadderRange("Timer1"), "Error");

  Must(WriteLadderRangeProfile(file, ProfileProduct::Family760));
  EXPECT_THAT(Contents(), testing::StartsWith("[Range]\r\nProduct=760\r\nProduct=Arm\r\nData"));
  EXPECT_THAT(Contents(), testing::EndsWith("Imm_Output_Set_Reset=Valid range:- (Y:0-99)\r\n"));
  const LadderRangeProfile profile = ReadLadderRangeProfile(file);
  // The file holds two Product lines, 760 and then Arm, and the first one counts.
  EXPECT_EQ(profile.product, "760");
  EXPECT_EQ(profile.dataRegisterMax, 999u);
  EXPECT_EQ(profile.retentiveRegisterMax, 1399u);
  EXPECT_EQ(profile.ReadLadderRange("Leading_Trailing Edge"), "Valid range:- (B:0-4999)");

  EXPECT_EQ(StandardRangeProfile(ProfileProduct::Arm).product, "Arm");
  EXPECT_EQ(StandardRangeProfile(ProfileProduct::Other).product, "0");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(LadderEditorClose, ReturnsOnlyOnceTheOpenEditorHasHandledTheRequest) {
  const test::TemporaryHome home;
  EXPECT_FALSE(CloseLadderEditorWindow(home)) << "no title published: no editor";
  Must(WriteEditorTitleRecord(home.Resolve(kTitleRecordName), EditorTitle("Pump")));
  EXPECT_FALSE(CloseLadderEditorWindow(home)) << "a title, but no editor of it runs";

  // The editor asks whether to save its changed block before it goes.
  std::atomic<bool> listening = false, handled = false;
  std::thread editor([&] {
    QEventLoop loop;
    const os::CloseListener listener(home, EditorTitle("Pump"), [&] {
      // The delay gives a close call that does not wait time to return while handled is still
      // false.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      handled = true;
      loop.exit();
    });
    // Set once the listener exists, so the main thread cannot send its request before there is
    // something to receive it.
    listening = true;
    loop.exec();
  });
  while (!listening) std::this_thread::yield();
  EXPECT_TRUE(CloseLadderEditorWindow(home));
  EXPECT_TRUE(handled) << "the next editor may start only now";
  // The thread uses home and both flags by reference, so it must end before they go out of scope.
  editor.join();
}

}  // namespace
}  // namespace orvek::ladder

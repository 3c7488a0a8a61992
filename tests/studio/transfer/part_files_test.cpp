/*
 * Checks how the chosen parts of a download are read from the home folder into a request, and how
 * an upload is saved there. Reading goes on when a file is absent: the request leaves that part
 * empty or carries a refusal text, to be used when the part's turn comes.
 */
#include "studio/transfer/part_files.h"

#include <gtest/gtest.h>

#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::transfer {
namespace {

TEST(PartFiles, ChosenPartsAreReadAndMissingOnesLeftForTheirTurn) {
  test::TemporaryHome home;
  home.Write("dnld_ovk.ovz", "panel part and trailer");
  home.Write("..\\Tuk\\Object\\760\\Ladder.bin", "ladder");
  home.Write("..\\Tuk\\Object\\760\\LadderA.bin", "ladder of revision 1");
  home.Remove("OrvekFont.bin");
  model::Application app;
  app.productId = 523;
  app.unit.memorySize = model::MemorySize::K25;

  // The last argument is the panel's share of the application file: 10 of its 22 bytes, the words
  // "panel part".
  const DownloadRequest request =
      ReadDownloadParts(home, app, kApplicationPart | kFontsPart | kLadderPart, 10);
  EXPECT_EQ(request.options, kApplicationPart | kFontsPart | kLadderPart);
  ASSERT_TRUE(request.application);
  EXPECT_EQ(AsText(request.application->bytes), "panel part and trailer");
  EXPECT_EQ(request.application->panelLength, 10u);
  EXPECT_FALSE(request.firmware);
  // The fonts stay among the options although their file was removed.
  EXPECT_FALSE(request.fonts);
  ASSERT_TRUE(request.ladder);
  EXPECT_EQ(AsText(request.ladder->bytes), "ladder");
  ASSERT_TRUE(request.ladder->revision1);
  EXPECT_EQ(AsText(*request.ladder->revision1), "ladder of revision 1");
  EXPECT_EQ(TargetOf(app).memoryCode, 24);

  // The firmware takes the ladder with it, even when the ladder is not chosen.
  EXPECT_TRUE(ReadDownloadParts(home, app, kFirmwarePart, 0).ladder);
}

TEST(PartFiles, PlcWithoutItsDriverObjectRefusesTheFirmwareAtItsTurn) {
  test::TemporaryHome home;
  model::Application app;
  app.productId = 523;
  model::NetworkNode plc;
  plc.port = formats::Port::Com2;
  // No driver object goes with this protocol, so the refusal names the PLC by its plcName.
  plc.protocol = 250;
  plc.plcName = "Nowhere";
  app.nodes.InsertNode(plc);
  const DownloadRequest request = ReadDownloadParts(home, app, kFirmwarePart, 0);
  EXPECT_EQ(request.firmwareRefusal,
            "\nObject file not found for Nowhere PLC for selected model.\nCan not proceed.");
}

TEST(PartFiles, UploadIsSavedWithItsLoggedData) {
  test::TemporaryHome home;
  ASSERT_TRUE(test::IsOk(SaveUpload(home, {.application = {1, 2, 3}, .loggedData = Bytes{4, 5}})));
  EXPECT_EQ(home.Read("upld_ovk.ovz"), "\x01\x02\x03");
  EXPECT_EQ(home.Read("Logger.bin"), "\x04\x05");
}

}  // namespace
}  // namespace orvek::transfer

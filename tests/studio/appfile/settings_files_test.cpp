#include "studio/appfile/settings_files.h"

#include <gtest/gtest.h>

#include "tests/support/folders.h"

namespace orvek::appfile {
namespace {

TEST(UserSettings, KeepsThePortAndTheRecentFilesAcrossARun) {
  UserSettings settings;
  settings.portIndex = 11;
  settings.recent = {"/p/b.ovk", "/p/a.ovk", "", ""};
  const std::string text = FormatUserSettings(settings);
  EXPECT_NE(text.find("ComPort=12\n"), std::string::npos);
  const UserSettings again = ParseUserSettings(text);
  EXPECT_EQ(again.portIndex, 11);
  EXPECT_EQ(again.currentFile, "/p/b.ovk");
  EXPECT_EQ(again.recent, settings.recent);
}

TEST(UserSettings, ValuesOutOfRangeKeepTheDefaults) {
  struct Case {
    std::string_view comPort;
    int index;
  };
  for (const Case& test :
       {Case{"", 0}, Case{"0", 0}, Case{"32", 0}, Case{"x", 0}, Case{"31", 30}, Case{"2", 1}}) {
    const std::string text =
        "[UserInfo]\nUserName=Ann\nCompName=Works\n\n[COM]\nComPort=" + std::string(test.comPort) +
        "\n";
    const UserSettings settings = ParseUserSettings(text);
    EXPECT_EQ(settings.portIndex, test.index) << test.comPort;
    EXPECT_EQ(settings.userName, "Ann");
    EXPECT_EQ(settings.companyName, "Works");
  }
  for (const auto& [text, mode] : {std::pair{"1\n", CommunicationMode::Usb},
                                   {"2", CommunicationMode::Ethernet},
                                   {"7\n", CommunicationMode::Serial},
                                   {"x", CommunicationMode::Serial},
                                   {"", CommunicationMode::Serial}}) {
    EXPECT_EQ(ParseModeFile(text), mode) << text;
  }
}

TEST(UserSettings, AlwaysWritesTheFourRecentLinesAndCarriesTheNamesOver) {
  test::TemporaryHome home;
  home.Write("orvek.ini", "[UserInfo]\r\nUserName=Ann\r\nCompName=Works\r\n");
  UserSettings settings;
  settings.userName = "ignored";
  settings.recent = {"/p/a.ovk", "/p/b.ovk", "/p/c.ovk", "/p/d.ovk"};
  ASSERT_TRUE(WriteUserSettings(home, settings));
  EXPECT_EQ(home.Read("orvek.ini"),
            "[UserInfo]\nUserName=Ann\nCompName=Works\n\n[COM]\nComPort=1\n\n[Last Application]\n"
            "FileName=/p/a.ovk\nFileName1=/p/b.ovk\nFileName2=/p/c.ovk\nFileName3=/p/d.ovk\n");
  EXPECT_EQ(ReadUserSettings(home).recent, settings.recent);
}

TEST(RecentFiles, MoveToTheTopWithoutRepeatsAndDropTheOldest) {
  std::array<std::string, kRecentFiles> recent = {"/p/a.ovk", "/p/B.ovk", "/p/c.ovk", ""};
  PushRecentFile(recent, "/p/b.ovk");
  EXPECT_EQ(recent,
            (std::array<std::string, kRecentFiles>{"/p/b.ovk", "/p/a.ovk", "/p/c.ovk", ""}));
  PushRecentFile(recent, "/p/d.ovk");
  PushRecentFile(recent, "/p/e.ovk");
  EXPECT_EQ(recent, (std::array<std::string, kRecentFiles>{"/p/e.ovk", "/p/d.ovk", "/p/b.ovk",
                                                           "/p/a.ovk"}));
  PushRecentFile(recent, "");
  EXPECT_EQ(recent[0], "/p/e.ovk");
}

}  // namespace
}  // namespace orvek::appfile

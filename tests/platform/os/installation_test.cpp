/*
 * Checks how os::Installation maps the names programs use to files in a user's home folder, and
 * how opening it brings shipped files there. Tests put files into the shipped folder with Ship,
 * then call Start, which opens the installation on both folders; a second Start stands for the
 * next run after a rebuild.
 */
#include "platform/os/installation.h"

#include <gmock/gmock.h>

#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::test {
namespace {

using testing::ElementsAre;

class Installation : public testing::Test {
 protected:
  void Ship(const Path& name, std::string_view contents) {
    Must(os::MakeFolder((shipped / name).parent_path()));
    Must(os::ReplaceFile(shipped / name, contents));
  }

  os::Installation Start() { return Must(os::Installation::Open(home.Get(), shipped.Get())); }

  TemporaryFolder shipped;
  TemporaryFolder home;
};

TEST_F(Installation, ResolvesNamesCaseBlindAndInsideTheHome) {
  Ship("Config/ProductList.inf", "");
  const os::Installation installation = Start();
  // Names start from the home's Result folder. A ".." climbs out of it but no higher than the
  // home, so three of them before etc/passwd still end in home/etc/passwd, and a leading slash
  // counts for nothing. New.o was not shipped and keeps the case it was given.
  const std::pair<const char*, const char*> cases[] = {
      {"..\\config\\PRODUCTLIST.inf", "Config/ProductList.inf"},
      {"orvek.ini", "Result/orvek.ini"},
      {".\\..\\TUK\\object\\\\New.o", "Tuk/Object/New.o"},
      {"..\\..\\..\\etc/passwd", "etc/passwd"},
      {"/etc/passwd", "Result/etc/passwd"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(installation.Resolve(name), home / expected) << name;
  }
}

TEST_F(Installation, FindsFilesByWildcard) {
  for (const char* name : {"plc/0009_002.PLC", "plc/0009_001.plc", "plc/0039_001.PLC"}) {
    Ship(name, "");
  }
  // Each ? stands for one character, so 0039_001 does not match. The result comes sorted, although
  // 0009_002 was shipped first.
  EXPECT_THAT(Start().Find("..\\PLC\\0009_00?.*"),
              ElementsAre(home / "plc/0009_001.plc", home / "plc/0009_002.PLC"));
}

TEST_F(Installation, FollowsARebuildButKeepsWhatTheUserEdited) {
  for (const char* name : {"untouched", "edited", "deleted"}) Ship(name, "first");
  Start();
  Must(os::ReplaceFile(home / "edited", "mine"));
  Must(os::RemoveFile(home / "deleted"));

  // "deleted" is not shipped anew, so the second Start brings back its "first".
  for (const char* name : {"untouched", "edited"}) Ship(name, "second");
  Start();
  EXPECT_EQ(Must(os::ReadTextFile(home / "untouched")), "second");
  EXPECT_EQ(Must(os::ReadTextFile(home / "edited")), "mine");
  EXPECT_EQ(Must(os::ReadTextFile(home / "deleted")), "first");
}

TEST_F(Installation, PrefersALinkedPortToThePcsOwn) {
  const os::Installation installation = Start();
  // Made after Start, so the link has to be looked up when PortDevice is called. The answer is the
  // link's own path, not its target.
  std::filesystem::create_symlink("/dev/null", home / "ports/COM2");
  EXPECT_EQ(installation.PortDevice(1), "/dev/ttyS0");
  EXPECT_EQ(installation.PortDevice(2), home / "ports/COM2");
}

}  // namespace
}  // namespace orvek::test

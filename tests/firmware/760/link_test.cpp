#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/flash_map.h"
#include "platform/os/text.h"
#include "studio/build/ladder_sources.h"
#include "studio/build/linker_scripts.h"
#include "studio/build/toolchain.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using build::LinkedImage;
using build::LinkerMap;
using build::ScriptForm;
using orvek::test::Must;

// What the code generated for a project without function blocks provides.
constexpr const char* kEmptyProject = R"(
void PRODUCT_NAME(void) {}
void AnalogTotaliser(void) {}
void Linearization(void) {}
void PWM_Call(void) {}
void PID_Main(void) {}
void ASCIICommunication_Call(void) {}
void Update_totaliser_values(void) {}
void PWM_Ramp_Time(void) {}
void PID_CALL(void) {}
)";

class ModelFolder : public testing::Test {
 protected:
  void SetUp() override {
    toolchain = Must(build::Toolchain::Find());
    const Path objects = orvek::test::BuildFolder() / "share" / "orvek" / "Tuk" / "Object";
    for (const auto& entry : std::filesystem::directory_iterator(objects / "760")) {
      std::filesystem::copy(entry.path(), folder / entry.path().filename());
    }
    for (const char* driver : {"77701a.o", "77702a.o", "77703a.o"}) {
      std::filesystem::copy(objects / "Drivers" / "LH7A400" / driver, folder / driver);
    }
    Must(os::ReplaceFile(folder / "EmptyProject.c", kEmptyProject));
    ASSERT_EQ(Failures(toolchain.Compile(folder.Get(), "EmptyProject.c")), "");
  }

  std::string Failures(const os::Command& command) {
    const auto outcome = Must(os::RunProgram(command));
    return outcome.exitCode == 0 ? "" : outcome.output;
  }

  std::string LinkFirmware(bool vertical) {
    const build::LinkerScriptInputs inputs{.modelCode = "760",
                                           .vertical = vertical,
                                           .productId = 523,
                                           .libraryFolders = toolchain.libraryFolders};
    const std::string script = build::LinkerScript(LinkerMap::Panel760, ScriptForm::Lh7a400,
                                                   LinkedImage::Firmware, inputs);
    Must(os::ReplaceFile(folder / "link.txt", script));
    const std::string v = vertical ? "V" : "";
    return Failures(toolchain.Link(
        folder.Get(), "link.txt", "map.txt",
        {"760" + v + "one.o", "760" + v + "two.o", "760" + v + "three.o", "Datareg.o", "TUKCOIL.o",
         "EmptyProject.o", "Emptyloggerprinting.o", "EmptyEventlogger.o", "77701a.o", "77702a.o",
         "77703a.o", "-o", "firmware.elf"}));
  }

  std::optional<std::uint32_t> Symbol(const std::string& image, const std::string& name) {
    const auto outcome =
        Must(os::RunProgram({.program = "arm-none-eabi-nm", .arguments = {folder / image}}));
    for (const std::string_view line : os::Lines(outcome.output)) {
      const auto parts = os::Split(line, ' ');
      if (parts.size() == 3 && parts[2] == name) {
        if (const auto address = os::ParseInteger(parts[0], 16)) {
          return static_cast<std::uint32_t>(*address);
        }
      }
    }
    return std::nullopt;
  }

  build::Toolchain toolchain;
  orvek::test::TemporaryFolder folder;
};

TEST_F(ModelFolder, LinksByTheBuildsScriptInBothOrientations) {
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    ASSERT_EQ(LinkFirmware(vertical), "");
    const std::uint32_t start = formats::kLargeFlashMap.firmware.start;
    // The boot loader forwards the processor's vectors to the firmware's first eight words.
    EXPECT_EQ(Symbol("firmware.elf", "FirmwareVectors"), start);
    EXPECT_TRUE(Symbol("firmware.elf", "Reset_Handler"));
    EXPECT_EQ(Symbol("firmware.elf", "CounterRegister"),
              build::SharedRegisterAddress(LinkerMap::Panel760));
    // Initialised data are copied word by word, and the fast code fits its 2 KB.
    const auto data = Symbol("firmware.elf", "_data");
    const auto source = Symbol("firmware.elf", "end");
    const auto fastStart = Symbol("firmware.elf", "_deststart");
    const auto fastEnd = Symbol("firmware.elf", "_destend");
    ASSERT_TRUE(data && source && fastStart && fastEnd);
    EXPECT_EQ(*data % 4, 0u);
    EXPECT_EQ(*source % 4, 0u);
    EXPECT_LE(*fastEnd - *fastStart, 2048u);
  }
}

TEST_F(ModelFolder, SharesItsCoilsAndRegistersWithTheLadderImage) {
  ASSERT_EQ(LinkFirmware(false), "");
  const auto sources = build::GenerateLadderSources(
      {.kind = build::WriteKind::Download, .eepromFamily = build::ProcessorFamily::Lh7a400}, {});
  ASSERT_OK(build::WriteSourceSet(folder.Get(), sources));
  for (const char* name : {"ExecuteLogic.c", "Ladder.c", "tuktimerisr.c"}) {
    const std::string object = name == std::string("Ladder.c") ? "ladder.o" : "";
    ASSERT_EQ(Failures(toolchain.Compile(folder.Get(), name, false, object)), "");
  }
  const Path runtime = orvek::test::SourceFolder() / "firmware" / "ladder-runtime";
  for (const char* name : {"ImmediateIO.c", "MonitorFunctions.c"}) {
    ASSERT_OK(os::CopyFile(runtime / name, folder / name));
    ASSERT_EQ(Failures(toolchain.Compile(folder.Get(), name)), "");
  }
  const std::string script =
      build::LinkerScript(LinkerMap::Panel760, ScriptForm::Lh7a400, LinkedImage::Ladder,
                          {.modelCode = "760", .libraryFolders = toolchain.libraryFolders});
  Must(os::ReplaceFile(folder / "ladder_link.txt", script));
  ASSERT_EQ(Failures(toolchain.Link(
                folder.Get(), "ladder_link.txt", "LadderMap.txt",
                {"ExecuteLogic.o", "ladder.o", "tuktimerisr.o", "LadderDatareg.o",
                 "LadderTukcoil.o", "ImmediateIO.o", "MonitorFunctions.o", "-o", "ladder.elf"})),
            "");
  for (const char* area : {"CounterRegister", "Data_Reg_Arry", "Sys_Reg_Arry", "InternalCoil",
                           "SystemCoil", "SLV_REN"}) {
    EXPECT_EQ(Symbol("ladder.elf", area), Symbol("firmware.elf", area)) << area;
  }
  EXPECT_EQ(Symbol("ladder.elf", "ExecuteLogic"), formats::kLargeFlashMap.ladder.start);
}

}  // namespace
}  // namespace orvek::firmware

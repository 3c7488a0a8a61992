// A 545mf board that runs a logging application of Orvek32's build, as the tests of its data
// logger use it: the board on panel time, and the application's memory as the tests set it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "platform/os/bytes.h"
#include "studio/model/application.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::firmware::test {

class LoggingBoardTest : public testing::Test {
 protected:
  /// Builds the images of `application`, once for the suite: `Build` does both steps, between
  /// which a suite may still prepare the installation.
  static void Build(model::Application application);
  static void Keep(model::Application application);
  static void BuildImages();
  static void TearDownTestSuite();

  /// A new board with the images, its clock at 10:00:00 on 26/12/26, six seconds after power-up.
  void SetUp() override;

  void Run(int milliseconds);
  std::uint8_t* Shared(std::size_t offset);
  void SetRegister(unsigned n, std::uint16_t value);
  bool Coil(unsigned n);
  void SetCoil(unsigned n, bool on);
  /// Orvek32's upload of the application with its logged data, over COM1 on panel time; the
  /// logged data, or a failure that says what the upload showed.
  testing::AssertionResult UploadLoggedData(Bytes& logged) {
    return test::UploadLoggedData(*board_, app->productId, logged);
  }
  /// The rows of a group (counted from 1) as LoggedData.txt shows them.
  static std::vector<std::string> Rows(const Bytes& logged, int group) {
    return LoggedRows(*app, logged, group);
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static std::unique_ptr<model::Application> app;
  inline static std::unique_ptr<ApplicationImages> images;

  orvek::test::TemporaryFolder state_;
  std::unique_ptr<emulator::line285::Board285> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

}  // namespace orvek::firmware::test

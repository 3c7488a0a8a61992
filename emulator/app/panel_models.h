// The boards that panel-emulator runs, of every line, by the names of their firmware.
#pragma once

#include <memory>
#include <string_view>

#include "emulator/boards/b285/board_285.h"
#include "emulator/boards/board_model.h"
#include "emulator/boards/panel_board.h"
#include "emulator/boards/state_folder.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/flash_map.h"

namespace orvek::emulator {

struct PanelModel {
  std::string_view id;
  bool touch = false;
  /// Mounted upright: the view is turned as with --vertical.
  bool upright = false;
  const formats::FlashMap* flash = nullptr;
  /// The board's own row: one of the two.
  const BoardModel* board760 = nullptr;
  const line285::Model285* board285 = nullptr;
};

const PanelModel* FindPanelModel(std::string_view id);
/// The identifiers, separated by blanks, for messages.
std::string_view PanelModelIds();

/// A board with its boot loader, which serves it from the start.
struct PanelAndLoader {
  std::unique_ptr<PanelBoard> board;
  std::unique_ptr<BootLoader> bootLoader;
};
/// Throws `std::runtime_error` with a message when the folder cannot be used.
PanelAndLoader MakePanel(const PanelModel& model, StateFolder state);

}  // namespace orvek::emulator

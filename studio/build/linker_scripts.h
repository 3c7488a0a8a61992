// The linker scripts of a unit's build: where the firmware and the ladder image of each group of
// models lie in flash and RAM, and the symbols that both images and the generated code rely on.
#pragma once

#include <string>
#include <vector>

#include "platform/os/files.h"

namespace orvek::build {

/// The groups of models that share a memory layout.
enum class LinkerMap {
  General,
  Mura,
  AlternativeFirmware,  ///< The second firmware image of some models, "obj545A.o".
  Small,                ///< The 210 and 232 units.
  AlternativeLadder,    ///< The second ladder image of some models, "MainLadderA.o".
  Sharp285,             ///< The 285 and 545 families.
  /// The ladder image of the 285 and 545 without I/O of their own, at 0x10000 of the standard
  /// layout; their firmware is the ready-made standard build.
  Sharp285Standard,
  EthernetModel,
  Panel760,
};

/// The LH7A400 units keep the form of their first toolchain; the others have the RAM, interrupt
/// code and library folders of the second.
enum class ScriptForm { Lh7a400, Later };

enum class LinkedImage { Firmware, Ladder };

/// What the linker says, from the scripts' own check, when the copy of an image's initialised
/// data, which lies behind its code, passes the end of the image's area.
inline constexpr const char* kDataPastAreaMessage =
    "the initialised data pass the end of the image's area";

struct LinkerScriptInputs {
  std::string modelCode;
  /// Orientation-aware maps then name the vertical firmware objects.
  bool vertical = false;
  int productId = 0;
  /// Where the C, maths and compiler-support libraries lie, for the later form's SEARCH_DIR lines.
  std::vector<Path> libraryFolders;
};

/// The script of that image of the map, or an empty text for an image that the map lacks.
std::string LinkerScript(LinkerMap map, ScriptForm form, LinkedImage image,
                         const LinkerScriptInputs& inputs);

/// On the Oki boards the firmware's data end here, the user stack's room above them and the other
/// modes' stacks at the top of internal RAM.
inline constexpr unsigned kOkiUserStack = 0x50007BCC;
inline constexpr unsigned kOkiUserStackRoom = 0x800;
inline constexpr unsigned kOkiFirmwareDataEnd = kOkiUserStack - kOkiUserStackRoom;

/// The address at which the firmware's zeroed data and the ladder's shared registers begin; 0 for a
/// map without a ladder image.
unsigned SharedRegisterAddress(LinkerMap map);

}  // namespace orvek::build

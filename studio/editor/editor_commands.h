// The commands of the screen editor, as the tool windows and the menus list them.
#pragma once

#include <iterator>

#include "studio/editing/object_kinds.h"

namespace orvek::editor::commands {

namespace tool = editing::tool;

// The tools of the palette, in its order, and what the plain placement can make of them.
inline constexpr int kPaletteTools[] = {
    tool::kSelector,       tool::kText,   tool::kDataEntry,  tool::kDisplayData, tool::kTime,
    tool::kDate,           tool::kAlarm,  tool::kTextWizard, tool::kRectangle,   tool::kEllipse,
    tool::kRoundRectangle, tool::kLine,   tool::kBitButton,  tool::kWordButton,  tool::kBitLamp,
    tool::kWordLamp,       tool::kBar,    tool::kMultibar,   tool::kMeter,       tool::kTrend,
    tool::kHistoryTrend,   tool::kKeypad, tool::kTextKeypad, tool::kBitmap,
};
/// The tools of each objects palette, in its order.
inline constexpr int kTextPaletteTools[] = {212, 101, 207, 197, 176, 177, 157, 179};
inline constexpr int kLargePaletteTools[] = {212, 101, 207, 197, 176, 177, 179, 241,
                                             108, 109, 112, 110, 189, 230, 198, 234,
                                             157, 228, 226, 235, 236, 227, 244, 113};
inline constexpr int kSmallPaletteTools[] = {212, 101, 207, 197, 176, 177, 179, 110, 108,
                                             109, 112, 157, 113, 198, 234, 226, 228, 241};
inline constexpr int kSmallPaletteWithKeysTools[] = {212, 101, 207, 197, 176, 177, 179,
                                                     110, 108, 109, 112, 157, 113, 198,
                                                     234, 226, 228, 241, 189, 230, 227};
inline constexpr int kWidePaletteTools[] = {212, 101, 207, 197, 176, 177, 179, 108,
                                            109, 112, 110, 189, 230, 198, 234, 157,
                                            228, 226, 227, 113, 241, 235, 236, 244};

inline constexpr int kScreenCommands[] = {129, 121, 122, 120, 130, 0,   152, 144,
                                          171, 116, 0,   172, 173, 128, 127, 143};
inline constexpr int kEditCommands[] = {337, 339, 190, 154, 155, 156, 0,   210, 232,
                                        233, 341, 343, 115, 0,   191, 192, 193, 194,
                                        195, 196, 414, 415, 416, 420, 418};
/// The project tools, which stand in for the main window's tool station while the editor is open.
inline constexpr int kProjectCommands[] = {451,  452,  454,  0,   475,  450,  456,  458,  0,
                                           1006, 1008, 1011, 455, 1013, 1014, 1015, 1016, 1018,
                                           1024, 0,    459,  460, 0,    477,  453};

inline constexpr int kOtherCommands[] = {918, 917, 914, 915, 916, 1010, 806, 807,
                                         808, 809, 317, 319, 103, 106,  911, 912,
                                         913, 305, 308, 321, 324, 425,  427, 211};

inline bool IsTool(int id) {
  return id == tool::kSelector || id == tool::kBarSecond || editing::FindTool(id) != nullptr;
}

/// The tools whose objects the placement here can make; the plug-in kinds come with their dialogs.
inline bool CanMake(int id) {
  switch (id) {
    case tool::kPolygon:
    case tool::kXyGraph:
    case tool::kError:
    case tool::kThumbWheel:
    case tool::kRadioButton:
    case tool::kScale:
      return false;
    default:
      return true;
  }
}

}  // namespace orvek::editor::commands

// The keys page's rules, apart from its window: which key a click picks, how a key is merged with
// its neighbours into a bigger one and when that is allowed, and the key's task.
#pragma once

#include <optional>

#include "platform/os/status.h"
#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

/// The key under (x, y) in the last drawing, every bound inclusive: a cell of a merged key gives
/// its owner. -1 for a miss, or for the key already selected.
ORVEK_PLUGIN_EXPORT int HitKey(const KeypadSettings& settings, int x, int y, int selected);

/// True for the cells in the rightmost column of the style's grid, laid flat.
ORVEK_PLUGIN_EXPORT bool IsRightColumn(int style, int cell);

/// Dissolves the key that `cell` owns and makes `cell` the owner of a key of `kind`. The caller
/// has checked the neighbours (`CheckKeyShape`).
ORVEK_PLUGIN_EXPORT void SetKeyShape(KeypadSettings& settings, int cell, KeyKind kind);

/// Whether `cell` may become a key of `kind`; the message when it may not.
ORVEK_PLUGIN_EXPORT std::optional<Refusal> CheckKeyShape(const KeypadSettings& settings, int cell,
                                                         KeyKind kind);

/// Sets whether the key that `cell` owns is drawn and active, in all of its cells.
ORVEK_PLUGIN_EXPORT void EnableKey(KeypadSettings& settings, int cell, bool enabled);

/// The texts of the task list, whose index is the stored function.
ORVEK_PLUGIN_EXPORT const char* KeyTaskText(int function);

/// Stores the task chosen in the list for `cell`, unless no panel supports it; what the list then
/// shows, and the message.
struct TaskChoice {
  int shown = 0;
  std::optional<Refusal> told;
};
ORVEK_PLUGIN_EXPORT TaskChoice ChooseKeyTask(KeypadSettings& settings, int cell, int function);

/// Stores a caption typed for `cell` in the edit language; an empty one is refused and the stored
/// one stays.
ORVEK_PLUGIN_EXPORT std::optional<Refusal> CommitCaption(KeypadSettings& settings, int cell,
                                                         std::u16string_view text);

/// The box of the keys page in which the selected key is shown enlarged.
inline constexpr raster::Rect kKeyPreviewBox = {80, 350, 185, 440};

/// Draws the selected key alone, enlarged in its shape, with its caption in the preview language,
/// into the keys page's preview box.
ORVEK_PLUGIN_EXPORT void DrawKeyPreview(const KeypadSettings& settings, int cell,
                                        const plugins::PluginCanvas& canvas);

}  // namespace orvek::numentry

// The rules for a new object on a screen: how many a screen holds, where it may lie and on which
// layer, and the hook through which an object is made for a tool. Placing gives the new object
// or a refusal; the editor inserts and selects it and records the step.
#pragma once

#include <memory>
#include <vector>

#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/editing/editor_state.h"
#include "studio/model/application.h"

namespace orvek::editing {

using model::Screen;
using model::ScreenObject;

/// The refusal of an object beyond a screen's special wizard objects.
Refusal SpecialWizardLimitRefusal(const EditorState& state);
/// Whether the screen may take one more object of any kind: the refusal names the limit.
Status CheckObjectLimit(const EditorState& state, const Screen& screen, int adding = 1);
/// The limits of the tool's own kind on the screen: trends and special wizard objects. A refusal
/// returns to the selector.
Status CheckToolLimits(const EditorState& state, const Screen& screen, int tool);
/// The kinds that the model lacks. A refusal keeps the tool.
Status CheckToolSupported(const EditorState& state, int tool);
/// A new object on a popup starts inside its area.
Status CheckPopupArea(const Screen& screen, Point panelStart);

/// The refusal of a text display for an object, named by its kind, that would overlap another.
std::string TextDisplayOverlapText(std::string_view kindName);

/// Whether a new or moved rectangle may overlap what lies there; `kind` names the object in the
/// refusal of a text display.
Status CheckPlacementOverlap(const EditorState& state, const Screen& screen,
                             const ScreenObject* except, const Rect& panel,
                             std::string_view kindName);

/// The layer a new rectangle goes on: one above the highest it overlaps, or a refusal when that
/// would pass the fifth.
Result<std::uint8_t> NewObjectLayer(const Screen& screen, const Rect& panel);

inline constexpr std::string_view kTooManyLayers =
    "Overlapping of more than five Objects not allowed.";
inline constexpr std::string_view kProtectedOverlap =
    "Can not place the selected object because there will be overlapping of objects.\n"
    "Overlapping with following objects is not allowed.\n1: Buttons\n2: keypads\n3: Data "
    "entry\n4: Trend\n5: Ascii display data.";

/// What a tool's gesture asks to be made.
struct PlacementRequest {
  int tool = 0;
  Rect rect;  ///< Panel pixels, normalised.
  std::uint8_t layer = 1;
  EditSettings style;
  /// The points of a line or polygon, panel pixels.
  std::vector<Point> points;
  std::string text;
  /// The editor at the gesture, for the sizes placed objects take, and where placing asks the
  /// user. The editor fills both in.
  const EditorState* editor = nullptr;
  os::Prompts* prompts = nullptr;
};

/// Makes the object for a tool, with whatever it asks the user. A refusal without text is a
/// cancel.
class Placer {
 public:
  virtual ~Placer() = default;
  virtual Result<std::unique_ptr<ScreenObject>> Place(const model::Application& app,
                                                      const Screen& screen,
                                                      const PlacementRequest& request) = 0;
  /// What editing a placed object's settings did: changed it in place, or made an object of
  /// another kind to take its place. The placer never removes the object itself.
  struct Edited {
    bool changed = false;
    std::unique_ptr<ScreenObject> replacement;
    /// The settings leave nothing to show, as a register text whose last range went: the object
    /// goes.
    bool removed = false;
  };
  virtual Edited Edit(model::Application&, Screen&, ScreenObject&) { return {}; }
  /// Sets a placed object's show/hide, flash and colour animation; true when it changed.
  virtual bool EditAnimation(model::Application&, Screen&, ScreenObject&) { return false; }
};

/// Makes every built-in kind with its defaults and the request's style, asking nothing.
class DefaultPlacer final : public Placer {
 public:
  Result<std::unique_ptr<ScreenObject>> Place(const model::Application& app, const Screen& screen,
                                              const PlacementRequest& request) override;
};

/// Which of the edit settings an object takes when it is made and gives when it is chosen alone,
/// by its own look: a text-type object its font, text colours and border; a drawn shape its line,
/// fill and pattern; a line its line and colour; the others, whose own settings colour them,
/// none.
enum class StyleLook { Text, Shape, Line, None };
StyleLook StyleLookOf(const ScreenObject& object, bool textDisplay);

/// Gives a new object the style of the edit settings, by its look.
void ApplyStyle(ScreenObject& object, const EditSettings& style, bool textDisplay = false);
/// The reverse: a single selected object's style becomes what new objects take.
void CopyObjectStyleToEditSettings(const ScreenObject& object, EditSettings& style,
                                   bool textDisplay);

/// Stores a moved or sized rectangle (panel pixels) into the object: normalised, a shape at least
/// one pixel, a line's points kept in their place within it, and a top of 15, 47 or 55, which the
/// panel cannot start a row on, moved down by one while the bottom stays.
void StoreEditRectIntoObject(ScreenObject& object, Rect rect);

/// Each point keeps its place relative to the rectangle as it goes from `from` to `to`.
void ScalePointsToRect(std::vector<Point>& points, const Rect& from, const Rect& to);

}  // namespace orvek::editing

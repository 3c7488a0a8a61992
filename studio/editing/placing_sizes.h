// The sizes that new objects take: where a tool's press starts, where a text-type tool's drag
// ends on the character cells, and the sizes of the kinds that are sized at placement rather
// than dragged (time, date, values, error and alarm windows, bar graphs, touch areas). All
// rectangles are panel pixels. Placement calls these after its dialogs, as the editor does for
// the kinds that have none.
#pragma once

#include <optional>

#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/editing/editor_state.h"
#include "studio/model/screen.h"
#include "studio/objects/object_edit_buffer.h"

namespace orvek::editing {

using model::ObjectTypeCode;
using model::Screen;
using model::ScreenObject;

/// The last column and row a text-type object of the font may take: the display's, less the
/// character margins.
Point TextLimit(const EditorState& state, int fontCode);

/// Where a press with the tool starts, in window pixels: on a character cell for the text-type
/// tools, on a touch cell for touch areas, else on a zoomed pixel and the grid that snaps.
Point SnapToolStart(const EditorState& state, int tool, Point window);

/// The rectangle of a text-type tool's drag (text, error, alarm windows, text wizard, a text
/// display's bar graph): ending on the last whole cell the pointer passed, inside the margins, at
/// most the cells a text holds, and shortened short of what it may not overlap. None when the
/// drag is smaller than one cell: it counts as a click.
std::optional<Rect> TrackTextToolRect(const EditorState& state, const Screen& screen,
                                      const ScreenObject* except, int fontCode, Point start,
                                      Point corner);

/// Shortens a new rectangle so that it ends above, or else left of, an object it may not overlap:
/// any object on a text display, a protected one on a graphic display. It keeps one cell's height.
void AdjustPlacementOverlap(const EditorState& state, const Screen& screen,
                            const ScreenObject* except, Rect& panel, int cellHeight);

/// Characters a register value takes with its format: the digits, the point, the sign, and on
/// older models a float's point even without decimals.
int RegisterFieldWidth(const EditorState& state, formats::DataType type,
                       formats::FormatCode format);

/// Asks whether an object that does not fit may be moved to fit.
bool AskAdjustObjectToFit(os::Prompts& prompts);

/// Sizes a time, date, coil or register value or register text from its settings, at the
/// rectangle's top-left: one row of cells, moved back to end on the usable edge when the user
/// agrees; a register text longer than the row takes the row's width and the rows it needs.
/// Refused when it cannot fit; a cancel has no text. An ASCII register keeps its rectangle; other
/// kinds are left as they are.
Status FinishDraggedRectangle(const EditorState& state, os::Prompts& prompts, ObjectTypeCode kind,
                              const objects::ObjectEditBuffer& buffer, Rect& panel);

/// The rectangle that a new error window, alarm window, historical alarm window, bar graph or
/// touch area takes from the gesture's rectangle; other kinds keep it.
Rect NewObjectRect(const EditorState& state, const Screen& screen, ObjectTypeCode kind,
                   const Rect& gesture);

/// On the drawing grid, a new object that is not on the character cells starts on the grid and
/// its width and height grow to whole steps.
Rect SnapNewObjectToGrid(const EditorState& state, const ScreenObject& object, Rect panel);

}  // namespace orvek::editing

// Placing and editing a numeric or an ASCII keypad: a new one starts with the keys, captions and
// label of a new one, its property sheet edits a copy that it keeps only on OK, and its panel
// pictures are rendered at once, so that the panel shows what the editor draws.
#pragma once

#include "plugins/charboard/text_keypad_sheet.h"
#include "plugins/numentry/keypad_sheet.h"
#include "studio/objects/keypad_objects.h"
#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

/// The property sheets of the two keypads; a keypad whose sheet is missing is placed as its tool
/// makes it, and a double-click on it opens nothing.
struct KeypadSheets {
  numentry::KeypadSheet keypad;
  charboard::TextKeypadSheet textKeypad;
};

void RegisterKeypadPlacement(PropertyDialogs& dialogs, KeypadSheets sheets = {});

/// Runs the numeric keypad's sheet on a copy of a new keypad's settings, which the edit buffer
/// keeps as the settings of the keypads to come. On OK the keypad takes the copy, sized to its
/// keys, and the result is true; a cancel leaves the keypad as it was.
bool RunKeypadSheet(const model::Application& app, objects::KeypadObject& keypad,
                    objects::ObjectEditBuffer& buffer, const numentry::KeypadSheet& sheet);

/// Runs the numeric keypad's sheet on a placed keypad, with the project's languages and the
/// screen's colour as they stand now. On OK it takes the copy and is sized to
/// its keys again; a cancel leaves it as it was. True when it changed.
bool EditKeypad(const model::Application& app, const model::Screen& screen,
                objects::KeypadObject& keypad, objects::ObjectEditBuffer& buffer,
                const numentry::KeypadSheet& sheet);

/// Runs the ASCII keypad's sheet on a copy of a keypad's settings. On OK the keypad takes the copy,
/// sized as it says and kept on the display, and so do the edit buffer's ASCII keypad settings,
/// which the next keypad starts from; a cancel leaves the keypad, the buffer and the screen as
/// they were.
bool RunTextKeypadSheet(const model::Application& app, objects::TextKeypadObject& keypad,
                        objects::ObjectEditBuffer& buffer, const charboard::TextKeypadSheet& sheet);

/// The settings of the ASCII keypads to come, edited from the menu: the sheet runs on `settings`
/// laid out on the model's default grid, and on OK its copy replaces `settings`; a cancel leaves
/// them as they were.
bool EditTextKeypadSettings(const model::Application& app, const model::Screen& screen,
                            charboard::TextKeypadAttributes& settings,
                            const charboard::TextKeypadSheet& sheet);

}  // namespace orvek::placement

/*
 * Runs the property sheets of the numeric and the ASCII keypad, for placing, for editing and for
 * the menu's ASCII defaults. Each path hands a sheet a copy of the settings and takes it over only
 * when `accepted` comes back true, then sizes the keypad to it; the menu path has no keypad to
 * size. Placing and editing render the pictures last, from the sized keypad. The edit buffer is
 * shared by these paths, but the numeric ones store their copy before the sheet opens, the ASCII
 * ones only after OK.
 */
#include "studio/placement/keypad_placement.h"

#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_pictures.h"

namespace orvek::placement {
namespace {

/// The font that the sheet starts a new keypad's label with; the keypad itself draws its label in
/// the panel's font.
const plugins::LogicalFont kSheetLabelFont = {-12, 400, 129, u"Arial"};
const plugins::LogicalFont kKeypadLabelFont = {-8, 400, 77, u"Arial"};
constexpr int kSheetLabelPointSize = 90;
/// A new keypad's corners as its sheet's preview takes them; drawing enlarges it to its keys.
constexpr raster::Size kNewKeypadCorners = {20, 20};

Status RenderPictures(DialogContext& context, const Screen& screen, objects::PanelObject& keypad) {
  pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                   objects::LibraryKindOf(context.app.productId));
  return objects::RenderObjectPictures(keypad, library, objects::ColoursOf(context.app.productId),
                                       screen.background);
}

Made PlaceKeypad(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                 ObjectTypeCode kind, const KeypadSheets& sheets) {
  std::unique_ptr<objects::PanelObject> keypad = objects::NewPlacedKeypad(
      context.app, screen, kind, request.rect.TopLeft(), context.buffer.textKeypadSettings);
  keypad->layer = request.layer;
  // The object's actual class picks the sheet, so at most one of the two blocks runs. Returning
  // early destroys the keypad, which no screen holds yet.
  if (auto* numeric = dynamic_cast<objects::KeypadObject*>(keypad.get());
      numeric != nullptr && sheets.keypad &&
      !RunKeypadSheet(context.app, *numeric, context.buffer, sheets.keypad)) {
    return Cancelled();
  }
  // The sheet is tested here because RunTextKeypadSheet gives false without one, which would
  // otherwise read as a cancel and keep the keypad from being placed.
  if (auto* ascii = dynamic_cast<objects::TextKeypadObject*>(keypad.get());
      ascii != nullptr && sheets.textKeypad &&
      !RunTextKeypadSheet(context.app, *ascii, context.buffer, sheets.textKeypad)) {
    return Cancelled();
  }
  // Here a rendering failure becomes the result of placing, whereas EditPlacedKeypad only reports
  // it.
  ORVEK_TRY(RenderPictures(context, screen, *keypad));
  return std::unique_ptr<ScreenObject>(std::move(keypad));
}

int LanguageCountOf(const model::Application& app) {
  // Keeps the count between 1 and the model's language slots, so a project count of 0 gives 1.
  return std::clamp(app.unit.languageCount, 1, model::kLanguageSlots);
}

/// What the sheet of a keypad starts from: the project's languages and model, the screen's
/// colour, and no answer yet.
numentry::KeypadSettings SheetCopy(const model::Application& app, const Screen& screen,
                                   const numentry::KeypadSettings& settings) {
  numentry::KeypadSettings working = settings;
  // A keypad accepted earlier has `accepted` stored as true in its settings. Cleared here, that
  // old answer can't pass for a new OK.
  working.accepted = false;
  working.labelDrawnApart = false;
  working.model = app.productId;
  working.zoom = 1;
  working.screenBackColour = screen.background;
  working.languageCount = LanguageCountOf(app);
  working.languageName = app.unit.languageNames;
  return working;
}

/// The sheet of an ASCII keypad on `start`: on OK the keypad takes the edit, sized as it says,
/// and so does the buffer.
bool RunTextKeypadSheetOn(const model::Application& app, objects::TextKeypadObject& keypad,
                          objects::ObjectEditBuffer& buffer,
                          const charboard::TextKeypadSheet& sheet,
                          const charboard::TextKeypadAttributes& start) {
  if (!sheet) return false;
  charboard::TextKeypadAttributes edited = charboard::DisplayCharboardDlg(start, sheet);
  if (!edited.accepted) return false;
  // The keypad is written to only from here on, so both early returns leave it and the buffer
  // alone.
  keypad.settings = edited;
  objects::FitTextKeypad(app, keypad);
  buffer.textKeypadSettings = edited;
  return true;
}

Edited EditPlacedKeypad(DialogContext& context, Screen& screen, ScreenObject& object,
                        const KeypadSheets& sheets) {
  bool changed = false;
  if (auto* numeric = dynamic_cast<objects::KeypadObject*>(&object)) {
    changed = EditKeypad(context.app, screen, *numeric, context.buffer, sheets.keypad);
  } else if (auto* ascii = dynamic_cast<objects::TextKeypadObject*>(&object)) {
    // The project's languages and the screen's colour go into a copy, so a cancel does not leave
    // them in the keypad's own settings.
    charboard::TextKeypadAttributes start = ascii->settings;
    start.languageCount = LanguageCountOf(context.app);
    start.languageName = context.app.unit.languageNames;
    start.screenColour = screen.background;
    changed = RunTextKeypadSheetOn(context.app, *ascii, context.buffer, sheets.textKeypad, start);
  }
  // Past this point one of the casts above has matched, so the object is a panel object and the
  // reference cast below holds. The settings are already taken, so a rendering failure still
  // counts as a change.
  if (!changed) return {};
  (void)context.prompts.Report(
      RenderPictures(context, screen, dynamic_cast<objects::PanelObject&>(object)));
  return {.changed = true};
}

}  // namespace

bool RunKeypadSheet(const model::Application& app, objects::KeypadObject& keypad,
                    objects::ObjectEditBuffer& buffer, const numentry::KeypadSheet& sheet) {
  numentry::KeypadSettings working = keypad.settings;
  working.accepted = false;
  working.model = app.productId;
  working.labelFont = kSheetLabelFont;
  working.labelPointSize = kSheetLabelPointSize;
  // Stored before the sheet opens, so after a cancel the buffer holds the starting copy with
  // `accepted` false.
  buffer.keypadSettings = working;
  const raster::Point start = keypad.rect.TopLeft();
  // The preview gets two corners and not the keypad's real size: a start at (100, 50) gives (120,
  // 70) as the second.
  numentry::DisplayKeyPad(start,
                          {start.x + kNewKeypadCorners.width, start.y + kNewKeypadCorners.height},
                          working, sheet);
  if (!working.accepted) return false;
  buffer.keypadSettings = working;
  keypad.settings = working;
  // Replaces the sheet's font in the keypad alone; the buffer, written just before, keeps the one
  // the sheet worked with.
  keypad.settings.labelFont = kKeypadLabelFont;
  objects::SizeKeypad(app, keypad);
  return true;
}

// Differs from RunKeypadSheet in that the label font is left as the sheet returns it, the
// languages and screen colour are refreshed, and the buffer is not updated after OK.
bool EditKeypad(const model::Application& app, const Screen& screen, objects::KeypadObject& keypad,
                objects::ObjectEditBuffer& buffer, const numentry::KeypadSheet& sheet) {
  if (!sheet) return false;
  numentry::KeypadSettings working = SheetCopy(app, screen, keypad.settings);
  buffer.keypadSettings = working;
  // The second corner is one past the rectangle's right and bottom: a right of 49 is passed as 50.
  numentry::DisplayKeyPad(keypad.rect.TopLeft(), {keypad.rect.right + 1, keypad.rect.bottom + 1},
                          working, sheet);
  if (!working.accepted) return false;
  keypad.settings = working;
  objects::SizeKeypad(app, keypad);
  return true;
}

bool RunTextKeypadSheet(const model::Application& app, objects::TextKeypadObject& keypad,
                        objects::ObjectEditBuffer& buffer,
                        const charboard::TextKeypadSheet& sheet) {
  return RunTextKeypadSheetOn(app, keypad, buffer, sheet, keypad.settings);
}

bool EditTextKeypadSettings(const model::Application& app, const model::Screen& screen,
                            charboard::TextKeypadAttributes& settings,
                            const charboard::TextKeypadSheet& sheet) {
  charboard::TextKeypadAttributes start = settings;
  // The grid is laid out on the copy, so a cancel drops the layout along with the edits.
  objects::InitAsciiKeyGridLayout(app, screen, start);
  const charboard::TextKeypadAttributes edited = charboard::DisplayCharboardDlg(start, sheet);
  if (!edited.accepted) return false;
  settings = edited;
  return true;
}

void RegisterKeypadPlacement(PropertyDialogs& dialogs, KeypadSheets sheets) {
  for (const auto& [code, kind] :
       {std::pair{tool::kKeypad, K::Keypad}, std::pair{tool::kTextKeypad, K::TextKeypad}}) {
    dialogs.OnPlacing(code, [kind, sheets](DialogContext& context, const Screen& screen,
                                           const PlacementRequest& request) {
      return PlaceKeypad(context, screen, request, kind, sheets);
    });
  }
  // Without any sheet no edit handler is registered. With just one, both kinds get a handler, and
  // the kind whose sheet is missing reports no change.
  if (sheets.keypad || sheets.textKeypad) {
    for (const K kind : {K::Keypad, K::TextKeypad}) {
      dialogs.OnEditing(kind,
                        [sheets](DialogContext& context, Screen& screen, ScreenObject& object) {
                          return EditPlacedKeypad(context, screen, object, sheets);
                        });
    }
  }
}

}  // namespace orvek::placement

/*
 * Runs a property sheet on working copies and carries an accepted result to the object and its
 * rendered pictures. Placing first makes the object from the edit buffer, while editing takes the
 * one on the screen; both then go through RunWordButtonSheet or RunTextWizardSheet, which tell OK
 * from cancel. For word buttons and lamps, WordButtonEditing stands between the sheet and the
 * picture exports and holds the task lists and picture copies meanwhile. The object's size is
 * settled before its pictures are rendered.
 */
#include "studio/placement/word_button_placement.h"

#include <algorithm>

#include "platform/os/keyboard.h"
#include "plugins/captioner/caption_drawing.h"
#include "plugins/common/pages/text_wizard_page.h"
#include "plugins/common/pages/word_button_pages.h"
#include "plugins/cyclekey/word_button_drawing.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_pictures.h"
#include "studio/placement/dialog_parts.h"
#include "studio/placement/picture_dialogs.h"

namespace orvek::placement {
namespace {

using cyclekey::kMaxStates;
using cyclekey::WordButtonSettings;

int LanguageCount(const model::Application& app) {
  // A project that gives 0 languages still counts as one, and a larger number stops at what the
  // pages can hold.
  return std::clamp(app.unit.languageCount, 1, plugins::kLanguages);
}

std::vector<std::string> Texts(const TagPickList& list) {
  std::vector<std::string> texts;
  // Keeps the order of the list, so a position in the texts is also the position of the tag in the
  // pick list.
  for (const TagPickEntry& entry : list) texts.push_back(entry.text);
  return texts;
}

/// What the configuration program gives a word button's settings before each sheet: the
/// project's languages, model and tags, the screen's colour, the editor's zoom.
void TakeProject(WordButtonSettings& s, const model::Application& app, const model::Screen& screen,
                 model::TagId tag, int zoomTenths) {
  // Whole steps, and at least 1: 25 tenths give 2, 5 tenths give 1.
  s.zoom = std::max(1, zoomTenths / 10);
  s.languageCount = LanguageCount(app);
  s.languageName = app.unit.languageNames;
  s.languageLoadsLayout = app.languageFlags;
  s.screenBackColour = screen.background;
  s.model = app.productId;
  s.hostDisplay = objects::HostDisplayOf(app);
  s.tagIndex = std::max(0, GetTagIndexOfType(app, kStateTagKinds, kStateTagAccess, tag));
  // RunWordButtonSheet reads this flag after the sheet has closed; one left set from before would
  // make a cancel look like an OK.
  s.accepted = false;
  s.edited = false;
}

/// The object's size in panel pixels, when its current state is a picture: that picture's.
void SizeToPicture(objects::WordButtonObject& object, raster::Size display) {
  const cyclekey::WordButtonState& state = object.settings.Current();
  // A state that is no picture, or whose picture has no size yet, leaves the rectangle alone.
  if (!cyclekey::IsPictureStyle(state.style) || state.pictureWidth <= 0 ||
      state.pictureHeight <= 0) {
    return;
  }
  // The top left corner is kept at first; MoveInside then deals with a picture that reaches past
  // the display's edge.
  object.rect = MoveInside(
      raster::Rect::At(object.rect.TopLeft(), {state.pictureWidth, state.pictureHeight}), display);
}

void RenderPictures(DialogContext& context, objects::PanelObject& object,
                    pictures::PictureLibrary& library, raster::Rgb background) {
  // A rendering failure is reported to the user but not returned, so the placing or the edit still
  // stands.
  context.prompts.Report(objects::RenderObjectPictures(
      object, library, objects::ColoursOf(context.app.productId), background));
}

cyclekey::WordButtonSheet WordSheet(const WordButtonSheets& sheets, WordButtonEditing& editing,
                                    DialogContext& context, bool lamp) {
  // A sheet maker given at registration comes first; an empty one falls back to the plug-in's
  // pages.
  if (sheets.words) return sheets.words(editing, context, lamp);
  return plugins::WordButtonPages(editing, context.prompts, lamp,
                                  objects::ColoursOf(context.app.productId), context.parent);
}

captioner::TextWizardSheet TextSheet(const WordButtonSheets& sheets, DialogContext& context) {
  if (sheets.text) return sheets.text(context);
  return plugins::TextWizardPages(context.prompts, objects::ColoursOf(context.app.productId),
                                  context.parent);
}

Made PlaceWordButton(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                     ObjectTypeCode kind, const WordButtonSheets& sheets) {
  const bool lamp = kind == K::WordLamp;
  context.buffer.valueTag = {};
  // Of the requested rectangle, only the top left corner counts; the size comes from
  // PlacedWordButtonSize.
  PlacementRequest sized = request;
  sized.rect = MoveInside(
      raster::Rect::At(request.rect.TopLeft(), objects::PlacedWordButtonSize(context.app)),
      DisplayOf(context));
  Made made = MakeFromBuffer(context, kind, sized);
  if (!made) return made;
  // The cast relies on the kind, which RegisterWordButtonPlacement limits to the word button and
  // the word lamp here.
  auto& object = static_cast<objects::WordButtonObject&>(**made);
  // Every new word button or lamp starts from the defaults, not from the last one placed: the
  // pictures of that one stay with it.
  if (!context.buffer.multiStateEdit) context.buffer.multiStateEdit.emplace();
  objects::SetMultiStateDefaults(*context.buffer.multiStateEdit, lamp, context.app, screen);
  object.settings = *context.buffer.multiStateEdit;
  // The assignment above replaced the settings whole, so the size must be written after it, from
  // the rectangle that the object really got.
  object.settings.objectWidth = object.rect.Width();
  object.settings.objectHeight = object.rect.Height();
  PictureExports exports = MakePictureExports(context);
  // Copies the object's lists and pictures, so it is made once the object is ready. It keeps a
  // reference to the exports and calls them in its destructor, so they must be declared before it.
  WordButtonEditing editing(context, exports, object);
  const bool accepted =
      RunWordButtonSheet(object, editing, WordSheet(sheets, editing, context, lamp),
                         context.state.zoom.tenths, context.app, screen);
  // Tested before the cancel: pictures that the sheet added to the library or deleted from it stay
  // so even when the object is dropped.
  if (exports.LibraryChanged()) context.projectChanged();
  if (!accepted) return Cancelled();
  // Taken before SizeToPicture, which changes the object's rectangle and not its settings.
  context.buffer.multiStateEdit = object.settings;
  SizeToPicture(object, DisplayOf(context));
  RenderPictures(context, object, exports.Library(), screen.background);
  return made;
}

Edited EditWordButton(DialogContext& context, Screen& screen, ScreenObject& placed,
                      const WordButtonSheets& sheets) {
  // Works on the placed object itself. Nothing needs undoing on a cancel, because
  // RunWordButtonSheet writes to the object after an OK and not before.
  auto& object = static_cast<objects::WordButtonObject&>(placed);
  PictureExports exports = MakePictureExports(context);
  WordButtonEditing editing(context, exports, object);
  const bool accepted =
      RunWordButtonSheet(object, editing, WordSheet(sheets, editing, context, !object.IsButton()),
                         context.state.zoom.tenths, context.app, screen);
  if (exports.LibraryChanged()) context.projectChanged();
  if (!accepted) return {};
  context.buffer.multiStateEdit = object.settings;
  SizeToPicture(object, DisplayOf(context));
  RenderPictures(context, object, exports.Library(), screen.background);
  // An OK counts as a change even if the user altered nothing.
  return {.changed = true};
}

Made PlaceTextWizard(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                     const WordButtonSheets& sheets) {
  // The defaults go into the buffer before the object is made, so a new text does not start from
  // the last one placed. After a cancel the buffer holds these defaults, not what the user typed.
  objects::SetWizardTextDefaults(context.buffer.unicodeTextSettings, context.app, screen);
  Made made = MakeFromBuffer(context, K::UnicodeText, request);
  if (!made) return made;
  auto& object = static_cast<objects::TextWizardObject&>(**made);
  object.settings = context.buffer.unicodeTextSettings;
  if (!RunTextWizardSheet(object, TextSheet(sheets, context))) return Cancelled();
  // The sheet may have made the object larger from the same top left corner, so it is brought
  // inside the display again.
  object.rect = MoveInside(object.rect, DisplayOf(context));
  context.buffer.unicodeTextSettings = object.settings;
  // No picture exports run for a text wizard, so the library that rendering needs is opened here.
  pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                   objects::LibraryKindOf(context.app.productId));
  RenderPictures(context, object, library, screen.background);
  return made;
}

Edited EditTextWizard(DialogContext& context, Screen& screen, ScreenObject& placed,
                      const WordButtonSheets& sheets) {
  auto& object = static_cast<objects::TextWizardObject&>(placed);
  // A reference, not a copy: the project's values below must be in the object's settings before
  // RunTextWizardSheet copies them for the sheet.
  captioner::UnicodeTextAttributes& s = object.settings;
  s.screenColour = screen.background;
  s.languageCount = LanguageCount(context.app);
  s.languageName = context.app.unit.languageNames;
  s.switchLayout = context.app.languageFlags;
  s.objectWidth = object.rect.Width();
  s.objectHeight = object.rect.Height();
  // A display number of 56 is given to the sheet as 52; any other number goes through unchanged.
  s.displayClass =
      model::Number(context.app.Display()) == 56 ? 52 : model::Number(context.app.Display());
  s.modelId = context.app.productId;
  if (!RunTextWizardSheet(object, TextSheet(sheets, context))) return {};
  object.rect = MoveInside(object.rect, DisplayOf(context));
  pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                   objects::LibraryKindOf(context.app.productId));
  RenderPictures(context, object, library, screen.background);
  return {.changed = true};
}

/// The layouts as the program keeps them, for a sheet to switch.
plugins::KeyboardLayouts ProgramLayouts() {
  // The first part is the layout active at this moment, the second a call that switches to
  // another. It is therefore asked for anew for each sheet.
  return {os::ActiveKeyboardLayout(),
          [](std::u16string_view layout) { os::ActivateKeyboardLayout(layout); }};
}

}  // namespace

// Reads the object but never writes to it; RunWordButtonSheet hands the copies back after an OK.
// The exports receive this object as their target until the destructor ends the editing.
WordButtonEditing::WordButtonEditing(DialogContext& context, PictureExports& exports,
                                     const objects::WordButtonObject& object)
    : lists(object.stateLists),
      copies(object.pictureCopies),
      context_(context),
      exports_(exports),
      kind_(object.Kind()),
      tags_(BuildTagChoiceList(context.app, kStateTagKinds, kStateTagAccess)) {
  session.tags = Texts(tags_);
  session.layouts = ProgramLayouts();
  exports_.EditMultiState(*this);
}

WordButtonEditing::~WordButtonEditing() { exports_.EndEditing(); }

void WordButtonEditing::UpdateMultiState(int deleted, int newCount) {
  // The settings' states have moved whole; the lists and pictures kept beside them follow.
  if (deleted < 0 || deleted >= kMaxStates || newCount < 0 || newCount >= kMaxStates) return;
  // With states 0 to 3 and state 1 deleted, newCount is 3: 2 moves to 1 and 3 moves to 2. The
  // check above keeps state + 1 inside the arrays.
  for (int state = deleted; state < newCount; ++state) {
    lists[static_cast<std::size_t>(state)] = std::move(lists[static_cast<std::size_t>(state + 1)]);
    copies[static_cast<std::size_t>(state)] =
        std::move(copies[static_cast<std::size_t>(state + 1)]);
  }
  // The place left over at the end: 3 in that example. When the last state is deleted the loop
  // does nothing, and the deleted place itself is emptied.
  const auto freed = static_cast<std::size_t>(std::max(newCount, deleted));
  // A moved-from list has no promised content, so the place is emptied outright; a state added
  // there later then starts without old tasks or pictures.
  lists[freed] = {};
  copies[freed].clear();
  if (working_ != nullptr) working_->states[freed].libraryPicture = objects::kNoPicture;
}

void WordButtonEditing::RunTaskLists() {
  // A lamp has no touch tasks, and without a running sheet there is no state count to work with.
  if (kind_ != K::WordButton || working_ == nullptr) return;
  // The dialog wants a whole object, so a scratch one carries the working lists and the sheet's
  // current state count. The placed object stays untouched until the sheet's own OK.
  objects::WordButtonObject scratch(kind_);
  scratch.settings.stateCount = working_->stateCount;
  scratch.stateLists = lists;
  tags::RunTouchTasksDialog(over != nullptr ? over : context_.parent, context_.app,
                            context_.prompts, scratch, CurrentState(), context_.taskDialogs);
  lists = scratch.stateLists;
}

std::vector<std::string> WordButtonEditing::EditTags() {
  // The old list is kept because the sheet knows its tag by position, and adding or deleting tags
  // shifts positions. PositionAfterTagChange needs both lists to find the tag again.
  const TagPickList before = tags_;
  QWidget* parent = over != nullptr ? over : context_.parent;
  if (parent != nullptr) {
    RunTagDialogOver(*parent, context_);
  } else {
    // Serves when the context keeps no editing state; it is forgotten as soon as the dialog
    // closes.
    tags::TagEditState fresh;
    tags::RunTagDialog(nullptr, context_.app, context_.prompts, context_.installation,
                       context_.tagEditing != nullptr ? *context_.tagEditing : fresh);
  }
  tags_ = BuildTagChoiceList(context_.app, kStateTagKinds, kStateTagAccess);
  // The tag chosen stays chosen wherever the list now has it.
  if (working_ != nullptr) {
    working_->tagIndex = PositionAfterTagChange(before, working_->tagIndex, tags_);
  }
  return Texts(tags_);
}

std::string WordButtonEditing::ShowPictureshelfDlg(plugins::ProductId) {
  const std::optional<Path> chosen = ChooseStockPicture(context_.parent, context_);
  // An empty string tells the sheet that no picture was chosen.
  return chosen ? chosen->string() : std::string();
}

std::optional<raster::Size> WordButtonEditing::AddNewPicture(plugins::PictureSource source,
                                                             const std::string& path,
                                                             plugins::PictureSlot slot) {
  // The sheet's picture calls pass through to the exports, which reach the sheet's settings by way
  // of the state functions below.
  return exports_.AddNewPicture(source, path, slot);
}

void WordButtonEditing::DeleteBitmapInLibrary(plugins::PictureSlot which) {
  exports_.DeleteBitmapInLibrary(which);
}

bool WordButtonEditing::DisplayBitmap(const raster::Canvas& canvas, raster::Point at,
                                      plugins::PictureSlot slot) {
  return exports_.DisplayBitmap(canvas, at, slot);
}

std::int32_t WordButtonEditing::InitPictureIndex() { return exports_.InitPictureIndex(); }
std::int32_t WordButtonEditing::SetIndexForState() { return exports_.SetIndexForState(); }
std::int32_t WordButtonEditing::SetPictIndexForState(int state) {
  return exports_.SetPictIndexForState(state);
}

std::int32_t WordButtonEditing::StatePicture(int state) const {
  // Between sheets there are no settings to look into: the getters then answer kNoPicture and the
  // setters do nothing.
  return working_ != nullptr ? working_->State(state).libraryPicture : objects::kNoPicture;
}
void WordButtonEditing::SetStatePicture(int state, std::int32_t index) {
  if (working_ != nullptr) working_->State(state).libraryPicture = index;
}
std::int32_t WordButtonEditing::LanguagePicture(int state) const {
  // Reads and writes the first entry of the state's language pictures, whichever language is
  // current.
  return working_ != nullptr ? working_->State(state).languagePicture[0] : objects::kNoPicture;
}
void WordButtonEditing::SetLanguagePicture(int state, std::int32_t index) {
  if (working_ != nullptr) working_->State(state).languagePicture[0] = index;
}
void WordButtonEditing::SetObjectPicture(int state, std::int32_t index) {
  // For this object, the object's picture and the state's picture are the same field.
  SetStatePicture(state, index);
}
void WordButtonEditing::SetStateStyle(int state, int style) {
  if (working_ != nullptr) working_->State(state).style = style;
}
void WordButtonEditing::SetPictureCopy(int state, Bytes copy) {
  // The copies belong to this object and not to the sheet's settings, so they can be set without a
  // running sheet. A state out of range goes to the nearest end: -1 to 0.
  copies[static_cast<std::size_t>(std::clamp(state, 0, kMaxStates - 1))] = std::move(copy);
}

bool RunWordButtonSheet(objects::WordButtonObject& object, WordButtonEditing& editing,
                        const cyclekey::WordButtonSheet& sheet, int zoomTenths,
                        const model::Application& app, const model::Screen& screen) {
  // The sheet works on this copy; every return before the assignments below leaves the object as
  // it was.
  WordButtonSettings settings = object.settings;
  TakeProject(settings, app, screen, object.valueTag, zoomTenths);
  const int z = settings.zoom;
  raster::Point topLeft{object.rect.left * z, object.rect.top * z};
  // Right and bottom are the last pixels inside the object, hence the + 1: left 10 and right 19 at
  // zoom 2 give 20 and 40, twice the width of 10.
  raster::Point bottomRight{(object.rect.right + 1) * z, (object.rect.bottom + 1) * z};
  // The sheet's copy is the one that the host's pictures go into while it runs.
  const cyclekey::WordButtonSheet joined = [&](WordButtonSettings& working,
                                               cyclekey::WordButtonSession& session,
                                               const cyclekey::EdgeRect& preview) {
    // The settings that DisplayMultiState passes in are what the host's calls must change, so they
    // are joined here and not before. End must follow, or the host would keep a pointer to
    // settings that may be gone.
    editing.Begin(working);
    // An empty sheet counts as one that was not accepted.
    const bool ok = sheet && sheet(working, session, preview);
    editing.End();
    return ok;
  };
  cyclekey::DisplayMultiState(topLeft, bottomRight, settings, editing.session, joined);
  if (!settings.accepted) return false;
  settings.accepted = false;
  // The editor's zoom was for the sheet alone; the stored settings are always at zoom 1.
  settings.zoom = 1;
  object.settings = settings;
  object.stateLists = editing.lists;
  object.pictureCopies = editing.copies;
  const model::Tag* tag = GetNthTagOfType(app, kStateTagKinds, kStateTagAccess, settings.tagIndex);
  // The sheet gives a position, the object keeps the tag's id. A position with no tag behind it
  // clears the tag.
  object.valueTag = settings.tagIndex >= 0 && tag != nullptr ? tag->id : model::TagId{};
  // Comes after the settings, lists, copies and tag are all in place.
  object.Refresh();
  return true;
}

bool RunTextWizardSheet(objects::TextWizardObject& object,
                        const captioner::TextWizardSheet& sheet) {
  captioner::UnicodeTextAttributes settings = object.settings;
  const captioner::UnicodeTextAttributes edited =
      captioner::DisplayCaptioner_Dlg(settings, sheet, ProgramLayouts());
  // The object's settings and rectangle are still untouched at this point.
  if (!edited.accepted) return false;
  object.settings = edited;
  object.settings.accepted = false;
  // The sheet's size replaces the old one from the same top left corner; 0 or less becomes 1
  // pixel, so the object never vanishes.
  object.rect = raster::Rect::At(
      object.rect.TopLeft(), {std::max(1, edited.objectWidth), std::max(1, edited.objectHeight)});
  return true;
}

void RegisterWordButtonPlacement(PropertyDialogs& dialogs, WordButtonSheets sheets) {
  // Placing is looked up by the tool's code and editing by the object's kind, so each pair
  // registers both.
  for (const auto& [code, kind] :
       {std::pair{tool::kWordButton, K::WordButton}, std::pair{tool::kWordLamp, K::WordLamp}}) {
    // The sheets are captured by value, because the handlers outlive this call and its parameter.
    dialogs.OnPlacing(code, [kind, sheets](DialogContext& context, const Screen& screen,
                                           const PlacementRequest& request) {
      return PlaceWordButton(context, screen, request, kind, sheets);
    });
    dialogs.OnEditing(kind, [sheets](DialogContext& context, Screen& screen, ScreenObject& object) {
      return EditWordButton(context, screen, object, sheets);
    });
  }
  dialogs.OnPlacing(tool::kTextWizard, [sheets](DialogContext& context, const Screen& screen,
                                                const PlacementRequest& request) {
    return PlaceTextWizard(context, screen, request, sheets);
  });
  dialogs.OnEditing(K::UnicodeText,
                    [sheets](DialogContext& context, Screen& screen, ScreenObject& object) {
                      return EditTextWizard(context, screen, object, sheets);
                    });
}

}  // namespace orvek::placement

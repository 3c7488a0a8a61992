// Placing and editing a word button, a word lamp or a text wizard object through its property
// sheet. The sheet edits copies of the object's settings, of its states' task lists and of its
// pictures, which the object and the edit buffer take only on OK; the panel pictures are then
// rendered at once, so that the panel shows what the editor draws.
#pragma once

#include <array>

#include "plugins/captioner/caption_sheet.h"
#include "plugins/cyclekey/word_button_sheet.h"
#include "studio/objects/word_button_objects.h"
#include "studio/placement/property_dialogs.h"
#include "studio/placement/tag_pick_list.h"

namespace orvek::placement {

/// The filters of the word button's and lamp's state tag: readable registers.
inline constexpr model::KindFilter kStateTagKinds = model::KindFilter::Registers;
inline constexpr model::AccessFilter kStateTagAccess = model::AccessFilter::Readable;

/// What the word button's sheet works on while it runs, and the configuration program's side of
/// its calls: the pictures it chooses go into the copies, a deleted state takes its lists and
/// picture with it, and the task and tag dialogs open over the sheet.
class WordButtonEditing final : public cyclekey::WordButtonHost, public MultiStatePictures {
 public:
  WordButtonEditing(DialogContext& context, PictureExports& exports,
                    const objects::WordButtonObject& object);
  ~WordButtonEditing();

  /// The working copies, which the sheet's settings join while it runs.
  std::array<model::KeyTaskListSet, cyclekey::kMaxStates> lists;
  std::array<Bytes, cyclekey::kMaxStates> copies;
  cyclekey::WordButtonSession session;
  /// Where the task and tag dialogs open; the context's window when null.
  QWidget* over = nullptr;

  void Begin(cyclekey::WordButtonSettings& working) { working_ = &working; }
  void End() { working_ = nullptr; }

  // The sheet's calls.
  void UpdateMultiState(int deleted, int newCount) override;
  void RunTaskLists() override;
  std::vector<std::string> EditTags() override;
  std::string ShowPictureshelfDlg(plugins::ProductId model) override;
  std::optional<raster::Size> AddNewPicture(plugins::PictureSource source, const std::string& path,
                                            plugins::PictureSlot slot) override;
  void DeleteBitmapInLibrary(plugins::PictureSlot which) override;
  bool DisplayBitmap(const raster::Canvas& canvas, raster::Point at,
                     plugins::PictureSlot slot) override;
  std::int32_t InitPictureIndex() override;
  std::int32_t SetIndexForState() override;
  std::int32_t SetPictIndexForState(int state) override;

  // The picture exports' calls.
  int CurrentState() const override { return session.ReturnCurrentState(); }
  std::int32_t StatePicture(int state) const override;
  void SetStatePicture(int state, std::int32_t index) override;
  std::int32_t LanguagePicture(int state) const override;
  void SetLanguagePicture(int state, std::int32_t index) override;
  void SetObjectPicture(int state, std::int32_t index) override;
  void SetStateStyle(int state, int style) override;
  void SetPictureCopy(int state, Bytes copy) override;

 private:
  DialogContext& context_;
  PictureExports& exports_;
  model::ObjectTypeCode kind_;
  cyclekey::WordButtonSettings* working_ = nullptr;
  TagPickList tags_;
};

/// Runs the sheet on copies of the object's settings, lists and pictures, with the object's
/// corners in window pixels at the editor's zoom. On OK the object takes them all, with the tag
/// that the sheet chose and, for a picture state, its picture's size; a cancel leaves the object
/// as it was. True on OK.
bool RunWordButtonSheet(objects::WordButtonObject& object, WordButtonEditing& editing,
                        const cyclekey::WordButtonSheet& sheet, int zoomTenths,
                        const model::Application& app, const model::Screen& screen);

/// Runs the text wizard's sheet on a copy of the object's settings; on OK the object takes it,
/// sized as it says. True on OK.
bool RunTextWizardSheet(objects::TextWizardObject& object, const captioner::TextWizardSheet& sheet);

/// The sheets that the placement runs; by default the plug-ins' pages.
struct WordButtonSheets {
  std::function<cyclekey::WordButtonSheet(WordButtonEditing&, DialogContext&, bool lamp)> words;
  std::function<captioner::TextWizardSheet(DialogContext&)> text;
};

void RegisterWordButtonPlacement(PropertyDialogs& dialogs, WordButtonSheets sheets = {});

}  // namespace orvek::placement

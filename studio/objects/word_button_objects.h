// The word button (63) and word lamp (64), whose plug-in lays out and draws each state, and the
// text wizard (41). The panel shows each as pictures rendered per language: a word button or lamp
// one for each state and one of the object as placed, and the state whose range holds its tag's
// value; a word button's touch key runs the lists of that state alone.
#pragma once

#include <array>
#include <memory>

#include "plugins/captioner/text_attributes.h"
#include "plugins/cyclekey/word_button_settings.h"
#include "studio/model/application.h"
#include "studio/objects/gauge_objects.h"

namespace orvek::objects {

class WordButtonObject final : public KindOf<WordButtonObject> {
 public:
  explicit WordButtonObject(ObjectTypeCode kind) : KindOf(kind) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  bool TakesValueTag() const override { return true; }

  cyclekey::WordButtonSettings settings;
  /// Press, pressed and release lists of each state; a button's only.
  std::array<model::KeyTaskListSet, cyclekey::kMaxStates> stateLists;
  /// Own copies of the library entries of the picture states' pictures.
  std::array<Bytes, cyclekey::kMaxStates> pictureCopies;
  /// The panel's pictures: the object as placed, and each state, per language.
  LanguagePictures placed;
  std::array<LanguagePictures, cyclekey::kMaxStates> statePictures;

  bool IsButton() const { return Kind() == ObjectTypeCode::WordButton; }
  int StateCount() const;
  /// One state in one language at 1:1, into a canvas whose origin is the screen's.
  void DrawState(const plugins::PluginCanvas& canvas, int state, int language) const;
  /// The panel's touch key: one list set per state, which the tag's value chooses.
  void WriteMultiStateKey(ByteWriter& out, RecordContext& context) const;

  bool ShowsLibraryPicture() const override;
  void VisitTaskLists(const model::TaskListVisitor& visit) override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void ReloadPictureCopies(const pictures::PictureLibrary& library) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void SwapBackColour(Rgb from, Rgb to) override;
  void Refresh() override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return IsButton() ? 1 : 0; }
  model::TouchKeyPlace TouchKeysPlace() const override {
    return IsButton() ? model::TouchKeyPlace::InObjectOrder : model::TouchKeyPlace::None;
  }
};

class TextWizardObject final : public KindOf<TextWizardObject> {
 public:
  TextWizardObject() : KindOf(ObjectTypeCode::UnicodeText) {}
  EditLook TakesLook() const override { return EditLook::None; }
  captioner::UnicodeTextAttributes settings;
  LanguagePictures pictures;

  /// The object in one language at 1:1.
  void DrawLanguage(const plugins::PluginCanvas& canvas, int language) const;

  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void SwapBackColour(Rgb from, Rgb to) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

/// The settings of a new word button or lamp: one state of 0 to 100 in use, three prepared, the
/// captions "Button" (a lamp's "Lamp") in every state and language, the model's light colours,
/// and the project's languages, model and screen colour at a zoom of 1.
void SetMultiStateDefaults(cyclekey::WordButtonSettings& s, bool lamp,
                           const model::Application& app, const model::Screen& screen);

/// The settings of a new text wizard object: "Sample Text" in every language, with a border, in
/// a PC font, 100 x 60 on the large displays and 60 x 40 on the others.
void SetWizardTextDefaults(captioner::UnicodeTextAttributes& s, const model::Application& app,
                           const model::Screen& screen);

/// The size a word button or lamp is placed at: 100 x 60 on the large displays, 40 x 40 on the
/// others.
raster::Size PlacedWordButtonSize(const model::Application& app);

/// A word button or lamp as its tool places it at `at`, before its sheet: of the placed size,
/// with the defaults. The placer keeps it within the display.
std::unique_ptr<WordButtonObject> NewPlacedWordButton(const model::Application& app,
                                                      const model::Screen& screen, raster::Point at,
                                                      ObjectTypeCode kind);
/// A text wizard object as its tool places it at `at`, before its sheet: of its settings' size.
std::unique_ptr<TextWizardObject> NewPlacedTextWizard(const model::Application& app,
                                                      const model::Screen& screen,
                                                      raster::Point at);

}  // namespace orvek::objects

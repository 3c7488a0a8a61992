// The bit button (61) and the bit lamp (62): a body drawn in one of a few styles or shown as a
// library picture, in an off and an on state, with captions and colours per state. The value tag
// chooses the state on the panel; a button without one is on while it is touched.
#pragma once

#include <array>
#include <string>

#include "formats/feature_records.h"
#include "plugins/common/plugin_limits.h"
#include "plugins/numentry/keypad_settings.h"
#include "studio/objects/text_kinds.h"

namespace orvek::objects {

using formats::kLanguageSlots;
static_assert(kLanguageSlots == plugins::kLanguages, "a caption for each language of a plug-in");
inline constexpr std::int32_t kNoPicture = plugins::kNoPicture;

enum class ButtonStyle : std::uint8_t {
  Raised = 0,   ///< A key with light and shadow edges.
  Rounded = 1,  ///< A box with round corners.
  Round = 2,    ///< An ellipse, as lamps are mostly drawn.
  Flat = 3,     ///< A plain box with an outline.
  // A picture of the library per state.
  LibraryPicture = 4,
  // Built-in bitmaps, recoloured with the state's colour and scaled to the body.
  PilotLight = 5,    ///< A lamp in its bezel.
  ToggleSwitch = 6,  ///< A lever down when off, up when on.
  PushButton = 7,    ///< A round cap in a square collar, pressed in when on.
};
inline constexpr std::uint8_t kLastButtonStyle = 7;

/// One of the three caption sets: the label, the on state and the off state.
struct CaptionSet {
  std::array<std::u16string, kLanguageSlots> text;
  numentry::LogicalFont font;
  Rgb textColour = 0;
  Rgb background = 0xF0F0F0;  ///< The body's colour in that state.
  bool operator==(const CaptionSet&) const = default;
};

/// The two states' pictures of one language, or of the library for a picture style.
struct StatePictureSet {
  std::int32_t offIndex = kNoPicture;
  std::int32_t onIndex = kNoPicture;
  std::uint32_t offAddress = 0;
  std::uint32_t onAddress = 0;
  bool operator==(const StatePictureSet&) const = default;
};

/// What the property dialog of a bit button or lamp edits.
struct ButtonSettings {
  std::uint8_t style = 0;  ///< A `ButtonStyle`.
  bool actsAsButton = true;
  bool showsState = false;  ///< The value tag chooses the state.
  bool captionOutside = false;
  std::uint8_t captionSize = 0;  ///< 0 the 5x7 font, 1 the 7x14 font, 2 the 10x14 font.
  bool captionBelow = false;
  CaptionSet label;
  CaptionSet on;
  CaptionSet off;
  int languageCount = 1;
  StatePictureSet library;  ///< For a picture style, without captions.
  Bytes offCopy;            ///< Own copies of the library pictures' entries.
  Bytes onCopy;
  std::array<StatePictureSet, kLanguageSlots> finished;  ///< Rendered with their captions.

  bool operator==(const ButtonSettings&) const = default;
};

/// The height of the band that a caption outside the body takes from the object's rectangle.
int CaptionBandHeight(std::uint8_t captionSize);

class ButtonObject final : public KindOf<ButtonObject>, public ButtonSettings {
 public:
  explicit ButtonObject(ObjectTypeCode kind) : KindOf(kind) {}
  EditLook TakesLook() const override { return EditLook::Shape; }

  model::KeyTaskListSet lists;  ///< Press, pressed and release; a button's only.

  bool IsPictureStyle() const {
    return style == static_cast<std::uint8_t>(ButtonStyle::LibraryPicture);
  }
  bool ShowsLibraryPicture() const override { return IsPictureStyle(); }
  /// Its press list starts with the task that closes the popup it stands on.
  bool IsPopupCloseButton() const;
  /// One state in one language, into a canvas whose origin is the screen's.
  void DrawState(const plugins::PluginCanvas& canvas, bool onState, int language) const;

  void VisitTaskLists(const model::TaskListVisitor& visit) override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void ReloadPictureCopies(const pictures::PictureLibrary& library) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  /// Also each state's body that has the colour.
  void SwapBackColour(Rgb from, Rgb to) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return Kind() == ObjectTypeCode::BitButton ? 1 : 0; }
  model::TouchKeyPlace TouchKeysPlace() const override {
    return model::TouchKeyPlace::InObjectOrder;
  }
};

}  // namespace orvek::objects

// The screen objects as the configuration program has them: each kind draws itself, writes and
// reads its record and its touch keys, and names its library pictures. The screen writer and
// reader, the editor and the picture library call these operations and never ask for the kind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "formats/object_record.h"
#include "plugins/common/plugin_canvas.h"
#include "raster/palette.h"
#include "studio/model/screen_object.h"
#include "studio/objects/record_context.h"

namespace orvek::model {
struct Application;
}  // namespace orvek::model

namespace orvek::pictures {
class PictureLibrary;
}  // namespace orvek::pictures

namespace orvek::objects {

using model::ObjectTypeCode;
using raster::Rgb;

struct ObjectEditBuffer;

/// Which of the editor's current attributes a new object takes: the text's font and colours, the
/// shape's line and fill, or neither.
enum class EditLook : std::uint8_t { Text, Shape, None };

/// A library picture that an object shows, and where it lay in the last file written or read.
struct PictureRef {
  std::int32_t* index;
  std::uint32_t* savedAddress;
  raster::Size size;
};
using PictureRefVisitor = std::function<void(const PictureRef& picture)>;

/// The data registers that give an object its colours on the panel.
struct ColourAnimation {
  bool on = false;
  std::uint16_t backgroundRegister = 0;
  std::uint16_t foregroundRegister = 0;
  bool operator==(const ColourAnimation&) const = default;
};

class PanelObject : public model::ScreenObject {
 public:
  explicit PanelObject(ObjectTypeCode kind) : ScreenObject(kind) {}

  /// A panel font code; for shapes the line thickness.
  std::uint8_t font = 0;
  Rgb background = 0xFFFFFF;  ///< For shapes the fill.
  Rgb foreground = 0;         ///< For shapes the line.
  formats::Effect effect = formats::Effect::None;
  formats::BlinkRate effectRate = formats::BlinkRate::Slow;
  formats::Border border = formats::Border::None;
  ColourAnimation colourAnimation;

  /// Draws the object at 1:1 in panel pixels. The editor scales the result for its zoom.
  virtual void Draw(const plugins::PluginCanvas& canvas) const = 0;

  /// Copies the settings of its kind into the buffer, from which a copy, a paste or a property
  /// dialog starts. The common ones are the editor's to copy.
  virtual void LoadObjectEditBuffer(ObjectEditBuffer&) const {}
  /// Takes the settings of its kind from the buffer, as a copy or a property dialog leaves them:
  /// the other direction of `LoadObjectEditBuffer`.
  virtual void TakeObjectEditBuffer(ObjectEditBuffer&, const model::Application&) {}
  /// Which of the current attributes the kind takes from the buffer.
  virtual EditLook TakesLook() const { return EditLook::Text; }
  /// Whether the kind shows or enters a value, and so takes the buffer's value tag.
  virtual bool TakesValueTag() const { return false; }
  /// The fill pattern (0 plain, or 5, 10 ... 45) and the pattern's colour, of the kinds that
  /// have one; none for the others, on which setting it does nothing.
  struct FillPattern {
    std::uint8_t pattern = 0;
    Rgb colour = 0;
    bool operator==(const FillPattern&) const = default;
  };
  virtual std::optional<FillPattern> GetFillPattern() const { return std::nullopt; }
  virtual void SetFillPattern(const FillPattern&) {}
  /// Whether it shows a library picture, of its current state, in place of a drawn body: such
  /// an object is sized only alone.
  virtual bool ShowsLibraryPicture() const { return false; }

  /// The part of its kind: what the panel needs to draw it.
  virtual void WritePart(ByteWriter& out, RecordContext& context) const = 0;
  /// The settings that only the configuration program needs, in the tail of the record.
  virtual void WriteTail(ByteWriter&, RecordContext&) const {}
  /// Reads back what the two wrote. False for a part or tail that does not hold together.
  virtual bool ReadPart(ByteReader& in, RecordContext& context) = 0;
  virtual bool ReadTail(ByteReader&, RecordContext&) { return true; }

  /// The touch key records that follow the screen's object records, with their task lists.
  virtual void WriteKeys(ByteWriter&, RecordContext&) const {}
  virtual bool ReadKeys(ByteReader&, RecordContext&) { return true; }
  virtual int KeyRecordCount() const { return 0; }

  /// The option bits of the record's head (`formats::ObjectRecord::kHideData` and its kin).
  virtual std::uint8_t RecordOptions() const { return 0; }

  /// Lays the object out again where its look depends on its settings, as before a write.
  virtual void Refresh() {}

  /// The library pictures that the object shows, with their sizes.
  virtual void VisitPictureRefs(const PictureRefVisitor&) {}
  /// Takes the own copies that it keeps of library pictures from the library again, as after a
  /// file whose pictures were kept in an older form.
  virtual void ReloadPictureCopies(const pictures::PictureLibrary&) {}
  void VisitPictures(const model::PictureVisitor& visit) override;
  void SwapBackColour(Rgb from, Rgb to) override;

 protected:
  PanelObject(const PanelObject&) = default;
};

/// The object as one of the kinds here, or null for another.
PanelObject* AsPanelObject(model::ScreenObject& object);
const PanelObject* AsPanelObject(const model::ScreenObject& object);

/// The colour code of the object's background or foreground.
inline raster::Colour CodeOf(RecordContext& context, Rgb rgb) {
  return raster::ColourCodeOf(context.Colours(), rgb);
}

}  // namespace orvek::objects

// Puts objects on a screen as the engineer places them: the settings of the object being made go
// into the edit buffer, the factory builds the object from it, the placing rules give its layer,
// and the kinds that the panel shows as pictures render them into the library.
#pragma once

#include <string>

#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/pictures/picture_library.h"

namespace orvek::samples {

using raster::Rect;
using raster::Rgb;

/// The panel fonts, as object records name them.
enum class Font : std::uint8_t { Small = 0, Medium = 1, Large = 2, Narrow = 3 };

/// The look of a text: font, colours and border.
struct TextLook {
  Font font = Font::Medium;
  Rgb ink = 0x000000;
  Rgb paper = 0xFFFFFF;
  formats::Border border = formats::Border::None;
};

/// What a bit button or lamp shows: a label, and the captions and colours of its two states.
struct ButtonLook {
  std::u16string label;
  std::u16string on;
  std::u16string off;
  Rgb onColour = 0x00C000;
  Rgb offColour = 0xC0C0C0;
  Rgb ink = 0x000000;
  /// Behind the label, which stands above the body.
  Rgb labelPaper = 0xFFFFFF;
};

class ScreenBuilder {
 public:
  ScreenBuilder(model::Application& app, model::Screen& screen, pictures::PictureLibrary& library)
      : app_(app), screen_(screen), library_(library) {}

  /// A static text, as wide and high as its characters, at the top left corner given.
  Status Text(raster::Point at, const std::string& text, const TextLook& look);
  /// A filled rectangle with an outline of `line` pixels; the outline's colour may equal the fill.
  Status Box(const Rect& rect, Rgb fill, Rgb outline, int line = 1);
  /// A bar that rises with the tag from `minimum` to `maximum`.
  Status Bar(const Rect& rect, model::TagId tag, double minimum, double maximum, Rgb fill,
             Rgb empty);
  /// A register shown as a number of `digits`, `decimals` of them after the point.
  Status Number(raster::Point at, model::TagId tag, int digits, int decimals, const TextLook& look);
  /// The same as an entry that the numeric keypad popup opens, limited to the range given.
  Status Entry(raster::Point at, model::TagId tag, int digits, int decimals, int minimum,
               int maximum, const TextLook& look);
  Status Clock(raster::Point at, const TextLook& look);
  Status Date(raster::Point at, const TextLook& look);
  /// A button that runs `press` when it is touched; it shows the state of `state` where given.
  Status Button(const Rect& rect, const ButtonLook& look, model::TaskList press,
                model::TagId state = {});
  /// A pilot light that shows the state of a bit.
  Status Lamp(const Rect& rect, const ButtonLook& look, model::TagId state);
  /// The alarm window with the number, text, time and state of each alarm, and the titles of its
  /// columns above it.
  Status AlarmList(const Rect& rect, const TextLook& look, const TextLook& titleLook);

  /// An object of the kind made from the settings given, as the editor places one.
  Status Place(model::ObjectTypeCode kind, const objects::ObjectEditBuffer& settings);

  /// The size of `characters` characters of a font.
  static raster::Size TextSize(Font font, int characters);

 private:
  /// The buffer of the next object, placed at `rect` with the text look.
  objects::ObjectEditBuffer& Start(const Rect& rect, const TextLook& look);
  /// The same for a register shown as a number.
  objects::ObjectEditBuffer& StartValue(raster::Point at, model::TagId tag, int digits,
                                        int decimals, const TextLook& look);
  Status Place(model::ObjectTypeCode kind);
  objects::ButtonSettings Settings(const ButtonLook& look, objects::ButtonStyle style) const;

  model::Application& app_;
  model::Screen& screen_;
  pictures::PictureLibrary& library_;
  objects::ObjectEditBuffer buffer_;
};

}  // namespace orvek::samples

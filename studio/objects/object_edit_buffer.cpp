#include "studio/objects/object_edit_buffer.h"

#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_factory.h"

namespace orvek::objects {
namespace {

/// Which of the current attributes a kind takes.
enum class Attributes : std::uint8_t { Text, Shape, None };

Attributes AttributesOf(ObjectTypeCode kind) {
  using enum ObjectTypeCode;
  switch (kind) {
    case Rectangle:
    case Ellipse:
    case RoundRectangle:
    case Line:
    case Polygon:
    case SingleBar:
    case BitButton:
    case BitLamp:
    case Keypad:
    case TextKeypad:
      return Attributes::Shape;
    case Bitmap:
    case TouchArea:
      return Attributes::None;
    default:
      return Attributes::Text;
  }
}

/// Kinds that show or enter a value take the buffer's value tag.
bool TakesValueTag(ObjectTypeCode kind) {
  using enum ObjectTypeCode;
  switch (kind) {
    case CoilEntry:
    case RegisterEntry:
    case CoilDisplay:
    case RegisterDisplay:
    case RegisterText:
    case Rectangle:
    case Ellipse:
    case RoundRectangle:
    case Polygon:
    case SingleBar:
    case PopupCoilEntry:
    case PopupRegisterEntry:
      return true;
    default:
      return false;
  }
}

void TakeCommon(PanelObject& object, const ObjectEditBuffer& buffer) {
  object.rect = buffer.rect;
  const bool touch = object.Kind() == ObjectTypeCode::TouchArea;
  object.effect = touch ? formats::Effect::None : buffer.effect;
  object.effectRate = buffer.effectRate;
  object.layer = touch ? 5 : buffer.layer;
  object.showHide = buffer.showHide;
  object.flash = buffer.flash;
  object.flashRate = buffer.flashSpeed;
  object.colourAnimation = buffer.colourAnimation;
  switch (AttributesOf(object.Kind())) {
    case Attributes::Text:
      object.font = buffer.textFont;
      object.background = buffer.textBackColour;
      object.foreground = buffer.textForeColour;
      object.border = object.Kind() == ObjectTypeCode::PasswordKeypad ? formats::Border::None
                                                                      : buffer.textBorder;
      break;
    case Attributes::Shape:
      object.font = buffer.shapeStyle;
      object.background = buffer.fillColour;
      object.foreground = buffer.lineColour;
      break;
    case Attributes::None:
      break;
  }
  if (TakesValueTag(object.Kind())) object.valueTag = buffer.valueTag;
}

void TakeEntry(RegisterObject& object, const ObjectEditBuffer& buffer) {
  object.type = buffer.dataType;
  object.format = buffer.formatCode;
  object.minimum = buffer.minLimit;
  object.maximum = buffer.maxLimit;
  object.arithmetic = buffer.arithmetic;
  object.ascii = buffer.ascii;
  object.leadingZerosBlank = buffer.leadingZerosBlank;
  object.hideData = buffer.hideData;
  if (object.Kind() == ObjectTypeCode::RegisterDisplay) return;  // It opens no keypad.
  object.usesPopup = buffer.useKeypadPopup;
  object.popupScreen = buffer.keypadPopupScreen;
}

void TakeKindSettings(PanelObject& object, ObjectEditBuffer& buffer,
                      const model::Application& app) {
  if (auto* text = dynamic_cast<TextObject*>(&object)) {
    text->text = buffer.staticText.substr(0, kMaxObjectText);
  } else if (auto* coil = dynamic_cast<CoilObject*>(&object)) {
    coil->onText = buffer.onText;
    coil->offText = buffer.offText;
    coil->usesPopup = buffer.useKeypadPopup;
    coil->popupScreen = buffer.keypadPopupScreen;
  } else if (auto* reg = dynamic_cast<RegisterObject*>(&object)) {
    TakeEntry(*reg, buffer);
  } else if (auto* texts = dynamic_cast<RegisterTextObject*>(&object)) {
    texts->entries = std::move(buffer.registerTextList);  // The list now belongs to the object.
    buffer.registerTextList.clear();
  } else if (auto* time = dynamic_cast<TimeObject*>(&object)) {
    time->format = buffer.timeFormat;
  } else if (auto* date = dynamic_cast<DateObject*>(&object)) {
    date->format = buffer.dateFormat;
    date->showDayOfWeek = buffer.showDayOfWeek;
  } else if (auto* shape = dynamic_cast<ShapeObject*>(&object)) {
    shape->fill = buffer.fill;
    shape->pattern = buffer.hatchPattern;
    shape->patternColour = buffer.hatchColour;
  } else if (auto* points = dynamic_cast<PointsObject*>(&object)) {
    points->points = std::move(buffer.pointList);
    buffer.pointList.clear();
    if (object.Kind() == ObjectTypeCode::Polygon) points->fill = buffer.fill;
  } else if (auto* bar = dynamic_cast<SingleBarObject*>(&object)) {
    bar->direction = buffer.barDirection;
    bar->minimum = buffer.barMin;
    bar->maximum = buffer.barMax;
    bar->pattern = buffer.hatchPattern;
    bar->patternColour = buffer.hatchColour;
    bar->type = buffer.barDataType;
  } else if (auto* alarms = dynamic_cast<AlarmWindowObject*>(&object)) {
    static_cast<AlarmWindowSettings&>(*alarms) = object.Kind() == ObjectTypeCode::AlarmWindow
                                                     ? buffer.alarmWindowSettings
                                                     : buffer.historyAlarmWindowSettings;
  } else if (auto* bitmap = dynamic_cast<BitmapObject*>(&object)) {
    bitmap->pictureIndex = buffer.pictureIndex;
    bitmap->savedAddress = buffer.pictureRecordId;
    bitmap->ownCopy = buffer.pictureCopy;
  } else if (auto* touch = dynamic_cast<TouchAreaObject*>(&object)) {
    touch->lists = {};
  } else if (auto* button = dynamic_cast<ButtonObject*>(&object)) {
    const bool lamp = object.Kind() == ObjectTypeCode::BitLamp;
    static_cast<ButtonSettings&>(*button) =
        lamp ? buffer.bitLampSettings : buffer.bitButtonSettings;
    button->showsState = buffer.buttonTagFlag;
    button->valueTag = buffer.buttonTagFlag ? buffer.valueTag : model::TagId{};
    if (!lamp) button->lists = buffer.touchTasks;
  } else if (auto* keypad = dynamic_cast<KeypadObject*>(&object)) {
    if (!buffer.keypadSettings) buffer.keypadSettings.emplace();
    keypad->settings = *buffer.keypadSettings;
    keypad->settings.labelFont = {-8, 400, 77, u"Arial"};
  } else if (auto* ascii = dynamic_cast<TextKeypadObject*>(&object)) {
    ascii->settings = buffer.textKeypadSettings;
  } else if (auto* password = dynamic_cast<PasswordKeypadObject*>(&object)) {
    // Its colours follow the model, and its font the display.
    const bool large = model::IsLargeScreenModel(app.productId);
    const bool colour = model::UsesColorPictureLibrary(app.productId);
    const Rgb light = large ? 0xF0F0F0 : 0xFFFFFF;
    password->keypadBackground = large && colour ? 0xC0C0C0 : light;
    password->fieldColour = light;
    password->keyFace = large && colour ? 0xF00000 : 0;
    password->keyText = light;
    password->outline = 0;
    password->largeKeys = app.Display() == model::DisplayClass::Graphic800x600;
    password->Refresh();
  }
}

}  // namespace

Result<std::unique_ptr<PanelObject>> CreateObjectFromEditSettings(ObjectTypeCode kind,
                                                                  ObjectEditBuffer& buffer,
                                                                  const model::Application& app) {
  if (kind == ObjectTypeCode::PasswordKeypad || kind == ObjectTypeCode::PasswordEntry) {
    buffer.textFont = app.Display() == model::DisplayClass::Graphic800x600 ? 1 : 0;
  }
  std::unique_ptr<PanelObject> object = MakeObject(kind);
  if (!object) return Failure("Can not create new Object.");
  TakeCommon(*object, buffer);
  TakeKindSettings(*object, buffer, app);
  return object;
}

void TextObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const { buffer.staticText = text; }

void CoilObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.onText = onText;
  buffer.offText = offText;
  buffer.valueTag = valueTag;
  if (Kind() == ObjectTypeCode::CoilEntry) {
    buffer.useKeypadPopup = usesPopup;
    buffer.keypadPopupScreen = popupScreen;
  }
}

void RegisterObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.dataType = type;
  buffer.formatCode = format;
  buffer.arithmetic = arithmetic;
  buffer.valueTag = valueTag;
  if (Kind() != ObjectTypeCode::RegisterDisplay) {
    buffer.minLimit = minimum;
    buffer.maxLimit = maximum;
  }
  if (Kind() == ObjectTypeCode::PopupRegisterEntry) return;
  buffer.ascii = ascii;
  buffer.hideData = hideData;
  if (Kind() == ObjectTypeCode::RegisterDisplay) {
    buffer.leadingZerosBlank = leadingZerosBlank;
  } else {
    buffer.useKeypadPopup = usesPopup;
    buffer.keypadPopupScreen = popupScreen;
  }
}

void RegisterTextObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.registerTextList = entries;
  buffer.valueTag = valueTag;
}

void TimeObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.timeFormat = format;
}

void DateObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.dateFormat = format;
  buffer.showDayOfWeek = showDayOfWeek;
}

void PointsObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.pointList = points;
}

void SingleBarObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.barDirection = direction;
  buffer.barMin = minimum;
  buffer.barMax = maximum;
  buffer.valueTag = valueTag;
  buffer.barDataType = type;
}

void BitmapObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.pictureIndex = pictureIndex;
}

void AlarmWindowObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  (Kind() == ObjectTypeCode::AlarmWindow ? buffer.alarmWindowSettings
                                         : buffer.historyAlarmWindowSettings) = *this;
}

void TextKeypadObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.textKeypadSettings = settings;
}

}  // namespace orvek::objects

/*
 * Carries settings between an `ObjectEditBuffer` and the panel objects.
 * `CreateObjectFromEditSettings` makes an object, gives it the common fields through `TakeCommon`,
 * then calls the kind's `TakeObjectEditBuffer`, which runs last and so may replace common values.
 * The `LoadObjectEditBuffer` methods go the other way and fill in only fields particular to a
 * kind, not the position, effect or layer. The buffer is shared state: some kinds move lists out
 * of it or write to it while taking, so it may differ after an object is made.
 */
#include "studio/objects/object_edit_buffer.h"

#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_factory.h"

namespace orvek::objects {
namespace {

// `TakesLook` chooses which group of the buffer's look applies; with `EditLook::None` the object
// keeps the font and colours it was made with.
void TakeCommon(PanelObject& object, const ObjectEditBuffer& buffer) {
  object.rect = buffer.rect;
  object.effect = buffer.effect;
  object.effectRate = buffer.effectRate;
  object.layer = buffer.layer;
  object.showHide = buffer.showHide;
  object.flash = buffer.flash;
  object.flashRate = buffer.flashSpeed;
  object.colourAnimation = buffer.colourAnimation;
  switch (object.TakesLook()) {
    case EditLook::Text:
      object.font = buffer.textFont;
      object.background = buffer.textBackColour;
      object.foreground = buffer.textForeColour;
      object.border = buffer.textBorder;
      break;
    case EditLook::Shape:
      // For shapes the `font` field carries the shape style. The border is left alone, as only the
      // text look has one.
      object.font = buffer.shapeStyle;
      object.background = buffer.fillColour;
      object.foreground = buffer.lineColour;
      break;
    case EditLook::None:
      break;
  }
  // Other kinds keep their own tag here; `ButtonObject` sets its tag later, in its own method.
  if (object.TakesValueTag()) object.valueTag = buffer.valueTag;
}

// Serves every kind of `RegisterObject`. The value tag is not taken here, since `TakeCommon` sees
// to it.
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

}  // namespace

// An unknown kind fails before the buffer is touched. Otherwise the order matters: `TakeCommon`
// must come first, because touch areas, buttons and the password kinds overwrite some of what it
// sets. The caller owns the result.
Result<std::unique_ptr<PanelObject>> CreateObjectFromEditSettings(ObjectTypeCode kind,
                                                                  ObjectEditBuffer& buffer,
                                                                  const model::Application& app) {
  std::unique_ptr<PanelObject> object = MakeObject(kind);
  if (!object) return Failure("Can not create new Object.");
  TakeCommon(*object, buffer);
  object->TakeObjectEditBuffer(buffer, app);
  return object;
}

void TextObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const { buffer.staticText = text; }

void CoilObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.onText = onText;
  buffer.offText = offText;
  buffer.valueTag = valueTag;
  // Other coil kinds leave the buffer's popup settings as they were.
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
  // A display has no entry limits to give, so those in the buffer stay.
  if (Kind() != ObjectTypeCode::RegisterDisplay) {
    buffer.minLimit = minimum;
    buffer.maxLimit = maximum;
  }
  // For this kind the buffer keeps whatever ASCII, hiding and popup settings it already had.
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

// Copies only the `AlarmWindowSettings` base of the object. The kind decides which of the two
// buffers gets it, so live and history windows do not overwrite each other's settings.
void AlarmWindowObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  (Kind() == ObjectTypeCode::AlarmWindow ? buffer.alarmWindowSettings
                                         : buffer.historyAlarmWindowSettings) = *this;
}

void TextKeypadObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.textKeypadSettings = settings;
}

// Cuts the text to `kMaxObjectText` units; a shorter one is taken whole.
void TextObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  text = buffer.staticText.substr(0, kMaxObjectText);
}

void CoilObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  onText = buffer.onText;
  offText = buffer.offText;
  usesPopup = buffer.useKeypadPopup;
  popupScreen = buffer.keypadPopupScreen;
}

void RegisterObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  TakeEntry(*this, buffer);
}

// Empties the buffer's list, so a second object made from the same buffer gets no entries unless
// they are loaded again. The clear is needed because a moved-from list need not be empty.
void RegisterTextObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  entries = std::move(buffer.registerTextList);  // The list now belongs to the object.
  buffer.registerTextList.clear();
}

void TimeObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  format = buffer.timeFormat;
}

void DateObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  format = buffer.dateFormat;
  showDayOfWeek = buffer.showDayOfWeek;
}

void ShapeObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  fill = buffer.fill;
  pattern = buffer.hatchPattern;
  patternColour = buffer.hatchColour;
}

// Moves the points out of the buffer, as `RegisterTextObject` does with its entries. Only a
// polygon takes the fill; other kinds keep theirs.
void PointsObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  points = std::move(buffer.pointList);
  buffer.pointList.clear();
  if (Kind() == ObjectTypeCode::Polygon) fill = buffer.fill;
}

void SingleBarObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  direction = buffer.barDirection;
  minimum = buffer.barMin;
  maximum = buffer.barMax;
  pattern = buffer.hatchPattern;
  patternColour = buffer.hatchColour;
  type = buffer.barDataType;
}

void AlarmWindowObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  static_cast<AlarmWindowSettings&>(*this) = Kind() == ObjectTypeCode::AlarmWindow
                                                 ? buffer.alarmWindowSettings
                                                 : buffer.historyAlarmWindowSettings;
}

// Loading gives back only the index, so the record id and the copy have to reach the buffer some
// other way before this runs.
void BitmapObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  pictureIndex = buffer.pictureIndex;
  savedAddress = buffer.pictureRecordId;
  ownCopy = buffer.pictureCopy;
}

void TouchAreaObject::TakeObjectEditBuffer(ObjectEditBuffer&, const model::Application&) {
  // An area is not seen: it has no effect, and lies above what it covers.
  effect = formats::Effect::None;
  // Replaces the layer that `TakeCommon` has just taken from the buffer.
  layer = 5;
  // The area starts with empty lists; the buffer's touch tasks are not used for it.
  lists = {};
}

// Lamps and buttons share one settings type but have separate places in the buffer, chosen by
// kind.
void ButtonObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  const bool lamp = Kind() == ObjectTypeCode::BitLamp;
  static_cast<ButtonSettings&>(*this) = lamp ? buffer.bitLampSettings : buffer.bitButtonSettings;
  showsState = buffer.buttonTagFlag;
  // Settles the tag whatever `TakeCommon` did: without the flag it is reset, so no tag left in the
  // buffer gets into the object.
  valueTag = buffer.buttonTagFlag ? buffer.valueTag : model::TagId{};
  // A lamp keeps its own lists and ignores touch tasks in the buffer.
  if (!lamp) lists = buffer.touchTasks;
}

void KeypadObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  // With no settings in the buffer, default ones are put there and stay after the object is made.
  if (!buffer.keypadSettings) buffer.keypadSettings.emplace();
  settings = *buffer.keypadSettings;
  // Set after the copy, so it wins over any font in the buffer, whose own settings stay unchanged.
  // The language export gives this font for the keys as well as the label.
  settings.labelFont = {-8, 400, 77, u"Arial"};
}

void TextKeypadObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  settings = buffer.textKeypadSettings;
}

void TrendObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.trendSettings = settings;
  buffer.trendPenTags = penTags;
  buffer.trendOptionTags = optionTags;
}

void TrendObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application&) {
  settings = buffer.trendSettings;
  penTags = buffer.trendPenTags;
  optionTags = buffer.trendOptionTags;
  // Comes last, so that the refresh works on the new settings and tags.
  Refresh();
}

void HistoryTrendObject::LoadObjectEditBuffer(ObjectEditBuffer& buffer) const {
  buffer.historyTrendSettings = settings;
  buffer.historyTrendPens = pens;
  buffer.historyTrendTags = spanTags;
  buffer.historyTrendOptionTags = optionTags;
}

void HistoryTrendObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer,
                                              const model::Application& app) {
  settings = buffer.historyTrendSettings;
  // Comes from the project's logger, not from the buffer, and has to be set before `Refresh`.
  loggedValues = app.logger.valueKind;
  pens = buffer.historyTrendPens;
  spanTags = buffer.historyTrendTags;
  optionTags = buffer.historyTrendOptionTags;
  Refresh();
}

namespace {

/// The password keypad and entry take the display's font, which becomes the current one.
void TakePasswordFont(PanelObject& object, ObjectEditBuffer& buffer,
                      const model::Application& app) {
  // Writes to the buffer as well as the object, so the next object with a text look made from this
  // buffer gets this font too, unless it is set again.
  buffer.textFont = app.Display() == model::DisplayClass::Graphic800x600 ? 1 : 0;
  object.font = buffer.textFont;
}

}  // namespace

void PasswordEntryObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer,
                                               const model::Application& app) {
  TakePasswordFont(*this, buffer, app);
}

void PasswordKeypadObject::TakeObjectEditBuffer(ObjectEditBuffer& buffer,
                                                const model::Application& app) {
  TakePasswordFont(*this, buffer, app);
  // Drops the border that `TakeCommon` may have set from the buffer.
  border = formats::Border::None;
  // Its colours follow the model, and its font the display.
  const bool large = model::IsLargeScreenModel(app.productId);
  const bool colour = model::UsesColorPictureLibrary(app.productId);
  const Rgb light = large ? 0xF0F0F0 : 0xFFFFFF;
  // A large colour model gets 0xC0C0C0 behind the keys and 0xF00000 on them; a large one without
  // colour gets 0xF0F0F0 and 0; every smaller one 0xFFFFFF and 0, whether or not it has colour.
  keypadBackground = large && colour ? 0xC0C0C0 : light;
  fieldColour = light;
  keyFace = large && colour ? 0xF00000 : 0;
  keyText = light;
  outline = 0;
  // Goes by the display class, like the font, and not by `large`, which goes by the model.
  largeKeys = app.Display() == model::DisplayClass::Graphic800x600;
  Refresh();
}

}  // namespace orvek::objects

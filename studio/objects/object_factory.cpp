#include "studio/objects/object_factory.h"

#include "studio/objects/button_object.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/objects/trend_objects.h"
#include "studio/objects/word_button_objects.h"

namespace orvek::objects {

std::unique_ptr<PanelObject> MakeObject(ObjectTypeCode kind) {
  using enum ObjectTypeCode;
  switch (kind) {
    case Bitmap:
      return std::make_unique<BitmapObject>();
    case Text:
      return std::make_unique<TextObject>();
    case CoilEntry:
    case CoilDisplay:
    case PopupCoilEntry:
      return std::make_unique<CoilObject>(kind);
    case RegisterEntry:
    case RegisterDisplay:
    case PopupRegisterEntry:
      return std::make_unique<RegisterObject>(kind);
    case RegisterText:
      return std::make_unique<RegisterTextObject>();
    case Time:
      return std::make_unique<TimeObject>();
    case Date:
      return std::make_unique<DateObject>();
    case Error:
      return std::make_unique<ErrorObject>();
    case Rectangle:
    case Ellipse:
    case RoundRectangle:
      return std::make_unique<ShapeObject>(kind);
    case Line:
    case Polygon:
      return std::make_unique<PointsObject>(kind);
    case AlarmWindow:
    case HistoryAlarmWindow:
      return std::make_unique<AlarmWindowObject>(kind);
    case TouchArea:
      return std::make_unique<TouchAreaObject>();
    case SingleBar:
    case OlderSingleBar:
      return std::make_unique<SingleBarObject>();
    case PasswordKeypad:
      return std::make_unique<PasswordKeypadObject>();
    case PasswordEntry:
      return std::make_unique<PasswordEntryObject>();
    case TextKeypad:
      return std::make_unique<TextKeypadObject>();
    case BitButton:
    case OlderBitButton:
      return std::make_unique<ButtonObject>(BitButton);
    case BitLamp:
    case OlderBitLamp:
      return std::make_unique<ButtonObject>(BitLamp);
    case Meter:
      return std::make_unique<MeterObject>();
    case Multibar:
      return std::make_unique<MultibarObject>();
    case Keypad:
    case OlderKeypad:
      return std::make_unique<KeypadObject>();
    case WordButton:
      return std::make_unique<WordButtonObject>(WordButton);
    case WordLamp:
      return std::make_unique<WordButtonObject>(WordLamp);
    case UnicodeText:
      return std::make_unique<TextWizardObject>();
    case Trend:
    case OlderTrend:
      return std::make_unique<TrendObject>();
    case HistoryTrend:
    case OlderHistoryTrend:
      return std::make_unique<HistoryTrendObject>();
    default:
      return nullptr;
  }
}

}  // namespace orvek::objects

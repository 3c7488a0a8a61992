#include "plugins/charboard/text_keypad_sheet.h"

namespace orvek::charboard {

TextKeypadAttributes DisplayCharboardDlg(TextKeypadAttributes attributes,
                                         const TextKeypadSheet& sheet) {
  attributes.model = plugins::GetBaseModelId(attributes.model);
  NormaliseDisplayClass(attributes);
  attributes.accepted = sheet(attributes);
  return attributes;
}

}  // namespace orvek::charboard

#include "plugins/charboard/text_keypad_sheet.h"

#include "platform/os/keyboard.h"

namespace orvek::charboard {

TextKeypadAttributes DisplayCharboardDlg(TextKeypadAttributes attributes,
                                         const TextKeypadSheet& sheet) {
  attributes.model = plugins::GetBaseModelId(attributes.model);
  NormaliseDisplayClass(attributes);
  attributes.accepted = sheet(attributes);
  // The label language may have switched the layout; typing goes on in US English.
  os::ActivateKeyboardLayout(kUsEnglishLayout);
  return attributes;
}

}  // namespace orvek::charboard

#include "plugins/serialtalk/port_sheet.h"

namespace orvek::serialtalk {

int Display_ASCIICommunication(AsciiPortRecord* record, const PortSheet& sheet) {
  if (record == nullptr || !sheet) return 0;
  AsciiPortRecord working = *record;
  if (!sheet(working)) return 0;
  *record = working;
  return 1;
}

}  // namespace orvek::serialtalk

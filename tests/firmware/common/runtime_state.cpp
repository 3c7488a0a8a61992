#include "tests/firmware/common/runtime_state.h"

#include <cstring>

#include "firmware/common/beeps.h"
#include "firmware/common/data_entry.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/popups.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/touch.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware::test {

void ResetRuntime() {
  ResetBoard();
  LadderMemory() = {};
  screenState = {};
  taskState = {};
  keyState = {};
  KeyBuffer = {};
  touch::KeyBufferIntrBased = {};
  popupState = {};
  dataEntry = {};
  passwordState = {};
  InValKey = 0;
  // The universal serial driver's settings of both ports, as the generated source left them.
#define ORVEK_CLEAR_PORT_VARIABLE(type, prefix, suffix, dimension) \
  std::memset(&prefix##1##suffix, 0, sizeof prefix##1##suffix);    \
  std::memset(&prefix##2##suffix, 0, sizeof prefix##2##suffix);
  ORVEK_ASCII_PORT_VARIABLES(ORVEK_CLEAR_PORT_VARIABLE)
#undef ORVEK_CLEAR_PORT_VARIABLE
  // What the main loop and the driver keep of both ports.
#define ORVEK_CLEAR_DRIVER_STATE(type, name) name = 0;
  ORVEK_ASCII_DRIVER_STATE(ORVEK_CLEAR_DRIVER_STATE, 1)
  ORVEK_ASCII_DRIVER_STATE(ORVEK_CLEAR_DRIVER_STATE, 2)
#undef ORVEK_CLEAR_DRIVER_STATE
  // Handshakes that wait for a command byte, so that no download starts.
  for (volatile pclink::Handshake& handshake : pclink::handshakes) handshake.count = 5;
}

}  // namespace orvek::firmware::test

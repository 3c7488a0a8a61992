/*
 * Works out how much logged data there is and where its flash part starts, both from the size
 * code, and erases that memory on request. The lookups check the code before it indexes the flash
 * map's size table. The flash part is measured back from its end, so a larger size moves its start
 * down.
 */
#include "firmware/common/logger_memory.h"

#include <cstring>

#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/variant.h"
#include "formats/pc_link.h"

namespace orvek::firmware {

std::uint8_t loggerSizeCode = 0;
std::uint8_t loggerGroups = 0;
volatile Guard ClearMemOk = Guard::StartUp;

namespace {

std::uint32_t lastLength = 0;

bool CodeIsKnown() { return loggerSizeCode < formats::kLoggerSizeCodes; }

}  // namespace

std::uint32_t DetectLogDataLength() {
  if (CodeIsKnown()) {
    lastLength = formats::kLoggerRamSize + ThisBuild().flash->loggerSizes[loggerSizeCode];
  }
  return lastLength;
}

std::uint32_t DetectFlashLogDataStart() {
  const formats::FlashMap& map = *ThisBuild().flash;
  return CodeIsKnown() ? map.loggerEnd - map.loggerSizes[loggerSizeCode] : 0;
}

bool EraseLoggerMemory() {
  if (logger::State() != nullptr) return logger::Clear_Memory();
  if (ClearMemOk != Guard::Go) return false;
  // Spent before the checks below, so a call that fails there also needs a new go value.
  ClearMemOk = Guard::Spent;
  const std::uint32_t start = DetectFlashLogDataStart();
  if (start == 0 || FlashBlockSize() == 0) return false;
  std::memset(board::LoggerRam(), 0, formats::kLoggerRamSize);
  return EraseFlashRange(start, ThisBuild().flash->loggerEnd);
}

}  // namespace orvek::firmware

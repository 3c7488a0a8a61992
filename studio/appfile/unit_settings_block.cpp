/*
 * Converts the unit's settings between the application model and the fixed block in the file, one
 * function for each direction. The writer and the reader mirror each other, so a field added to
 * one needs its counterpart in the other. Both handle the settings common to all units first, then
 * split on `generation.ev3`: older units have a single printer and return early, EV3 units go on
 * to two printers, the data formats of ports 1 and 2 and the revision numbers. The reader also
 * guards the opening of the file, with the password first, then the model and revision, then the
 * memory size.
 */
#include "studio/appfile/unit_settings_block.h"

#include <algorithm>

#include "studio/fblocks/counter_section.h"

namespace orvek::appfile {

using formats::UnitSettingsBlock;

namespace {

// The braces fill the record by position, so this order must match the member order of
// `PrinterSettings`. The character counts are not part of the record; the callers carry them
// separately.
formats::PrinterSettings PrinterOf(const model::PortPrinter& printer) {
  return {printer.baudRate, printer.dataBits, printer.parity, printer.columns, printer.lineEnd};
}

void TakePrinter(const formats::PrinterSettings& settings, model::PortPrinter& printer) {
  printer.baudRate = settings.baudRate;
  printer.dataBits = settings.dataBits;
  printer.parity = settings.parity;
  printer.columns = settings.columns;
  printer.lineEnd = settings.lineEnd;
}

// Given to files from before EV3 in place of the block's own `fileRevision`, which the reader does
// not consult for them.
constexpr std::uint8_t kOlderRevision = 0;
constexpr std::uint16_t kAllCharacters = 1590;

}  // namespace

UnitSettingsBlock WriteUnitSettingsBlock(const model::Application& app,
                                         const Generation& generation) {
  const model::UnitSettings& unit = app.unit;
  const model::PortDataFormats& formats = app.portFormats;
  UnitSettingsBlock block;
  // Copies no more than the field holds: a longer password is cut, and one that fills the field
  // gets no terminator.
  std::copy_n(app.uploadPassword.begin(),
              std::min<std::size_t>(app.uploadPassword.size(), sizeof block.uploadPassword),
              block.uploadPassword);
  block.memorySizeIndex = static_cast<std::uint8_t>(unit.memorySize);
  block.touchScreen = unit.touchScreen ? 1 : 0;
  // Index 2 is port 3, whose three settings share one byte. With byte order 1, integer word order
  // 0 and float word order 1, the byte is `kPort3ByteSwap | kPort3FloatWordOrder`. Ports 1 and 2
  // have fields of their own, written for EV3 only.
  block.port3Formats = static_cast<std::uint8_t>(
      (formats.byteOrder[2] != 0 ? UnitSettingsBlock::kPort3ByteSwap : 0) |
      (formats.integerWordOrder[2] != 0 ? UnitSettingsBlock::kPort3IntegerWordOrder : 0) |
      (formats.port3FloatWordOrder != 0 ? UnitSettingsBlock::kPort3FloatWordOrder : 0));
  block.keypadRows = unit.keypadRows;
  block.keypadColumns = unit.keypadColumns;
  block.inputWords = unit.inputWords;
  block.outputWords = unit.outputWords;
  block.keypadQueueSize = unit.keypadQueueSize;
  // Tells the reader that the printer baud rates are in today's numbering. With a lower value it
  // would shift them again at each opening.
  block.blockRevision = UnitSettingsBlock::kCurrent;
  block.floatWordOrder1 = unit.floatWordOrder1;
  block.languageCount = static_cast<std::uint8_t>(unit.languageCount);
  block.floatWordOrder2 = unit.floatWordOrder2;
  block.screenSaverEnabled = unit.screenSaverEnabled ? 1 : 0;
  block.screenSaverSeconds = static_cast<std::uint16_t>(unit.screenSaverSeconds);
  block.port1Function = unit.portFunctions[0];
  block.port2Function = unit.portFunctions[1];
  block.port3Function = unit.portFunctions[2];
  block.downloadTagNames = unit.downloadTagNames ? 1 : 0;
  block.systemTagRevision = UnitSettingsBlock::kCurrent;
  block.eraseLoggerMemory = unit.eraseLoggerMemory ? 1 : 0;
  // Units before EV3 take their one printer from the `printer...` fields of the unit itself, not
  // from `unit.printer1`, and none of the fields below are set for them.
  if (!generation.ev3) {
    block.printer1 = {unit.printerBaudRate, unit.printerDataBits, unit.printerParity,
                      unit.printerColumns, unit.printerLineEnd};
    block.printer1Characters = static_cast<std::uint16_t>(unit.charactersToPrint);
    return block;
  }
  block.printer1 = PrinterOf(unit.printer1);
  block.printer1Characters = static_cast<std::uint16_t>(unit.printer1.characters);
  block.printer2 = PrinterOf(unit.printer2);
  block.printer2Characters = static_cast<std::uint16_t>(unit.printer2.characters);
  block.printer1CharactersPerLine = unit.printer1.charactersPerLine;
  block.printer2CharactersPerLine = unit.printer2.charactersPerLine;
  block.byteSwap1 = formats.byteOrder[0];
  block.byteSwap2 = formats.byteOrder[1];
  // The two names differ, but the flag keeps its sense: 1 stands for `removeLibraryOnClose`, and
  // the reader takes it back the same way.
  block.copyLadderLibrary = app.removeLibraryOnClose ? 1 : 0;
  block.integerWordOrder1 = formats.integerWordOrder[0];
  block.integerWordOrder2 = formats.integerWordOrder[1];
  block.generation = UnitSettingsBlock::kCurrent;
  block.fileRevision = formats::kFileRevision;
  block.counterLayoutRevision = fblocks::kCounterSectionFormat;
  block.tagNamesLayout = UnitSettingsBlock::kCurrent;
  return block;
}

namespace {

// Asks until the text matches exactly or the user cancels; there is no limit on tries. The request
// lives outside the loop, so the changed label stays for all later tries.
Status AskUploadPassword(ReadContext& context, std::string_view password) {
  os::TextRequest request{
      .label = "Password :", .caption = "Password", .maxLength = 8, .secret = true};
  for (;;) {
    const std::optional<std::string> typed = context.prompts.AskText(request);
    if (!typed) return Cancelled();
    if (*typed == password) return {};
    request.label = "Incorrect Password.";
  }
}

// The two dropped models are refused whatever their generation. The revision is compared for EV3
// only, and a file of exactly `kFileRevision` still opens.
Status CheckModelAndRevision(const ReadContext& context, const UnitSettingsBlock& block) {
  const model::ProductId id = context.generation.id;
  if (id == 510) return Refusal{"Orvek 280 is no more supported with this software version."};
  if (id == 520) return Refusal{"Orvek 540 is no more supported with this software version."};
  if (!context.generation.ev3) return {};
  if (block.fileRevision > formats::kFileRevision) {
    return Refusal{
        "This application is developed in later version of software.\nHence can not load "
        "application."};
  }
  return {};
}

}  // namespace

// Everything that can fail comes before the first change to `unit`, so a refused file leaves the
// unit settings and `context.revision` as they were; only `app.uploadPassword` may already be set.
Status ReadUnitSettingsBlock(ReadContext& context, const UnitSettingsBlock& block) {
  model::Application& app = context.app;
  model::UnitSettings& unit = app.unit;
  model::PortDataFormats& formats = app.portFormats;
  const std::string password(formats::TextIn(block.uploadPassword));
  if (!password.empty()) ORVEK_TRY(AskUploadPassword(context, password));
  app.uploadPassword = password;
  ORVEK_TRY(CheckModelAndRevision(context, block));

  // Checked before the cast, which would otherwise accept an index that names no memory size.
  if (block.memorySizeIndex > static_cast<std::uint8_t>(model::MemorySize::M3)) return Damaged();
  unit.memorySize = static_cast<model::MemorySize>(block.memorySizeIndex);
  unit.touchScreen = block.touchScreen != 0;
  formats.byteOrder[2] = (block.port3Formats & UnitSettingsBlock::kPort3ByteSwap) != 0;
  formats.integerWordOrder[2] =
      (block.port3Formats & UnitSettingsBlock::kPort3IntegerWordOrder) != 0;
  formats.port3FloatWordOrder = (block.port3Formats & UnitSettingsBlock::kPort3FloatWordOrder) != 0;
  unit.keypadRows = block.keypadRows;
  unit.keypadColumns = block.keypadColumns;
  unit.inputWords = block.inputWords;
  unit.outputWords = block.outputWords;
  unit.keypadQueueSize = block.keypadQueueSize;
  unit.floatWordOrder1 = block.floatWordOrder1;
  // An odd count is corrected, not refused: 0 becomes 1, and a count above `kLanguageSlots`
  // becomes `kLanguageSlots`. At least one language therefore exists for `currentLanguage` below.
  unit.languageCount = std::clamp<int>(block.languageCount, 1, model::kLanguageSlots);
  unit.floatWordOrder2 = block.floatWordOrder2;
  unit.screenSaverEnabled = block.screenSaverEnabled != 0;
  unit.screenSaverSeconds = block.screenSaverSeconds;
  unit.currentLanguage = 1;
  unit.portFunctions = {block.port1Function, block.port2Function, block.port3Function};
  unit.downloadTagNames = block.downloadTagNames != 0;
  unit.eraseLoggerMemory = block.eraseLoggerMemory != 0;

  if (!context.generation.ev3) {
    context.revision = kOlderRevision;
    unit.generation = 0;
    unit.fileRevision = kOlderRevision;
    unit.printerBaudRate = block.printer1.baudRate;
    unit.printerDataBits = block.printer1.dataBits;
    unit.printerParity = block.printer1.parity;
    unit.printerColumns = block.printer1.columns;
    unit.printerLineEnd = block.printer1.lineEnd;
    // A stored 0 stands for the full count, so 0 is read as 1590 while 80 stays 80.
    unit.charactersToPrint =
        block.printer1Characters != 0 ? block.printer1Characters.Get() : kAllCharacters;
    // Files of this revision knew no port functions.
    unit.portFunctions.fill(formats::PortFunction::PcLink);
    return {};
  }
  context.revision = block.fileRevision;
  unit.generation = block.generation;
  unit.fileRevision = block.fileRevision;
  unit.counterLayoutRevision = block.counterLayoutRevision;
  TakePrinter(block.printer1, unit.printer1);
  unit.printer1.characters = block.printer1Characters;
  TakePrinter(block.printer2, unit.printer2);
  unit.printer2.characters = block.printer2Characters;
  unit.printer1.charactersPerLine = block.printer1CharactersPerLine;
  unit.printer2.charactersPerLine = block.printer2CharactersPerLine;
  formats.byteOrder[0] = block.byteSwap1;
  formats.byteOrder[1] = block.byteSwap2;
  app.removeLibraryOnClose = block.copyLadderLibrary != 0;
  formats.integerWordOrder[0] = block.integerWordOrder1;
  formats.integerWordOrder[1] = block.integerWordOrder2;
  // Replaces the port functions taken from the block above. It must come before the baud rate
  // step, which looks at these functions: once they are all `PcLink`, no rate is shifted.
  if (block.fileRevision < formats::kFirstRevisionWithPortFunctions) {
    unit.portFunctions.fill(formats::PortFunction::PcLink);
  }
  // Needs the printers already taken over, since `TakePrinter` would overwrite the shifted rates.
  // A stored rate of 3 becomes 5, but only where the port drives a printer: port 1 decides for
  // printer 1, port 2 for printer 2.
  if (block.blockRevision < UnitSettingsBlock::kCurrent) {
    // Older blocks counted the printer's baud rates from a lower one.
    if (unit.portFunctions[0] == formats::PortFunction::Printer) unit.printer1.baudRate += 2;
    if (unit.portFunctions[1] == formats::PortFunction::Printer) unit.printer2.baudRate += 2;
  }
  return {};
}

}  // namespace orvek::appfile

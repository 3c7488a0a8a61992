/*
 * Builds the modal forms that edit the settings of a serial port or of a single PLC node. They
 * share one course: find the record, fill the controls from it, register an accept handler, then
 * run the form. Nothing is written before that handler runs, so a cancelled form leaves the
 * application as it was. The handlers capture the controls and the application by reference, which
 * holds because each form runs to its end inside the function that builds it. Most choices are
 * stored as positions in their lists, so reordering a list changes the meaning of stored data.
 */
#include "studio/setup/port_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/numeric_field.h"
#include "platform/ui/shown_text.h"
#include "studio/editing/node_rules.h"
#include "studio/editing/port_rules.h"
#include "studio/model/default_node_tags.h"
#include "studio/model/plc_catalogue.h"
#include "studio/setup/group_columns.h"

namespace orvek::setup {
namespace {

using editing::CheckPlcBaudRate;
using editing::CheckPrinterBaudRate;
using editing::ModbusChoice;
using model::Port;

// The position in this list is the stored register type, 0 for coils up to 3 for holding
// registers. The default register and the broadcast start address both use it.
const QStringList kRegisterTypes = {"Coils", "Input Coils", "Input Register", "Holding Register"};

}  // namespace

// Com2 has a printer record of its own; any other port passed here edits the first one.
void RunSerialPrinterDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            Port port) {
  model::PortPrinter& printer = port == Port::Com2 ? app.unit.printer2 : app.unit.printer1;
  ui::FormDialog dialog(parent, prompts, "Serial Printer Settings", "SERIAL_DATA");
  auto& baud = dialog.AddChoice(
      "&Baud Rate", "baud", {"1200", "2400", "4800", "9600", "19.2K", "38.4K", "57.6K", "115.2K"});
  auto& parity = dialog.AddChoice("&Parity", "parity", {"None", "Even", "Odd"});
  auto& bits = dialog.AddChoice("N&umber of Bits", "bits", {"7", "8"});
  auto& lineEnd =
      dialog.AddChoice("Terminating c&haracter", "lineEnd", {"None", "CR", "LF", "CR + LF"});
  auto& columns = dialog.AddNumber("Printer columns", "columns", os::NumberKind::Decimal,
                                   {"00", "256"}, "[ 01 - 256 ]");
  // The record holds list positions, not rates: 9600 is stored as 3 here, but as 1 in the PLC port
  // settings, whose list starts at 4800. The two records cannot be copied into each other.
  baud.setCurrentIndex(printer.baudRate);
  parity.setCurrentIndex(printer.parity);
  bits.setCurrentIndex(printer.dataBits);
  lineEnd.setCurrentIndex(printer.lineEnd);
  columns.SetNumber(printer.columns);
  dialog.OnAccept([&]() -> Status {
    // The rate is checked before the first assignment, so a refusal leaves the whole record
    // unchanged.
    ORVEK_TRY(CheckPrinterBaudRate(app, port, baud.currentIndex()));
    printer.baudRate = static_cast<std::uint8_t>(baud.currentIndex());
    printer.parity = static_cast<std::uint8_t>(parity.currentIndex());
    printer.dataBits = static_cast<std::uint8_t>(bits.currentIndex());
    printer.lineEnd = static_cast<std::uint8_t>(lineEnd.currentIndex());
    // The column count is kept in one byte. Without the clamp a typed 256 would wrap to 0; with
    // it, 256 becomes 255 and 0 becomes 1. An empty field gives 80.
    printer.columns =
        static_cast<std::uint8_t>(std::clamp<std::int64_t>(columns.Number().value_or(80), 1, 255));
    return {};
  });
  ui::RunModalDialog(dialog);
}

// The driver serves only to check the baud rate. The settings belong to the port, so they hold for
// whatever nodes are on it.
void RunPlcPortSettingsDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                              Port port, int driver) {
  model::PortSettings& settings = app.portSettings[editing::SerialPortIndex(port)];
  ui::FormDialog dialog(parent, prompts, "Port settings", "PLC_DATA");
  dialog.AddGroup("Cummunication Setting");
  auto& baud = dialog.AddChoice("&Baud Rate", "baud",
                                {"4800", "9600", "19.2K", "38.4K", "57.6K", "115.2K", "187.5K"});
  auto& parity = dialog.AddChoice("&Parity", "parity", {"None", "Even", "Odd"});
  auto& bits = dialog.AddChoice("&Data Bits", "bits", {"7", "8"});
  auto& stop = dialog.AddChoice("&Stop Bits", "stop", {"1", "2"});
  auto& delay = dialog.AddNumber("Power on PLC Communication time", "delay",
                                 os::NumberKind::Decimal, {"0", "255"}, "( 0 to 255 Seconds )");
  // As with the printer, list positions are stored: 8 data bits are 1, and 1 stop bit is 0. The
  // power-on delay is the exception, held as the number of seconds itself.
  baud.setCurrentIndex(settings.baudRate);
  parity.setCurrentIndex(settings.parity);
  bits.setCurrentIndex(settings.dataBits);
  stop.setCurrentIndex(settings.stopBits);
  delay.SetNumber(settings.powerOnDelaySeconds);
  dialog.OnAccept([&]() -> Status {
    // Comes before the assignments so that a rate refused for this driver changes nothing.
    ORVEK_TRY(CheckPlcBaudRate(app, driver, baud.currentIndex()));
    settings.baudRate = static_cast<std::uint8_t>(baud.currentIndex());
    settings.parity = static_cast<std::uint8_t>(parity.currentIndex());
    settings.dataBits = static_cast<std::uint8_t>(bits.currentIndex());
    settings.stopBits = static_cast<std::uint8_t>(stop.currentIndex());
    settings.powerOnDelaySeconds = static_cast<std::uint8_t>(delay.Number().value_or(0));
    return {};
  });
  ui::RunModalDialog(dialog);
}

// Edits a ModbusChoice, a working copy gathered from the application and the node, and gives it
// back to StoreModbusChoice as a whole. The accept handler uses the node's id and the copied
// protocol number, not the node pointer fetched here. An unknown id opens no form.
void RunModbusPlcDataDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::NodeId id) {
  const model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return;
  ModbusChoice choice = editing::ModbusChoiceOf(app, *node);
  const std::uint8_t protocol = node->protocol;
  const bool serial = node->port == Port::Com1 || node->port == Port::Com2;
  // Broadcasting takes both a node of a suitable kind and one of the two serial ports.
  const bool canBroadcast = model::IsModbusBroadcastNode(*node) && serial;

  ui::FormDialog dialog(parent, prompts, "PLC specific settings", "Modbus_Plc_Data");
  QGroupBox& registerGroup = dialog.AddGroup("Default communication register");
  // Protocol 67 offers holding registers alone, so its single entry is row 0 although the stored
  // type is 3. Filling the combo and reading it back both allow for this.
  auto& type = dialog.AddChoice("Type", "type",
                                protocol == 67 ? QStringList{"Holding Register"} : kRegisterTypes);
  auto& address = dialog.AddNumber("Address", "address", os::NumberKind::Decimal, {"0", "65535"},
                                   "( 1 to 65535 )");
  auto& force = dialog.AddCheck("Force Modbus command 15 and 16 for single point writes.", "force");
  // For these two protocols the box is closed but still shows the stored value, and accepting the
  // form writes that same value back.
  force.setEnabled(protocol != 132 && protocol != 183);
  type.setCurrentIndex(protocol == 67 ? 0 : choice.registerType);
  address.SetNumber(choice.address);
  force.setChecked(choice.forceMultipleWrites);

  QGroupBox& broadcastGroup = dialog.AddGroup(
      node->port == Port::Com2 ? "Broadcast settings for COM2" : "Broadcast settings for COM1");
  auto& broadcast = dialog.AddCheck("Broadcast Node", "broadcast");
  broadcast.setEnabled(canBroadcast);
  // A stored broadcast flag is shown as off where the node cannot broadcast, so accepting the form
  // there clears it.
  broadcast.setChecked(choice.broadcast && canBroadcast);
  auto& enableBit = dialog.AddNumber("Enable bit  s", "enableBit", os::NumberKind::Decimal,
                                     {"0", "99"}, "( 00 to 99 )");
  auto& broadcastType =
      dialog.AddChoice("Modbus Register Start Address: Type", "broadcastType", kRegisterTypes);
  auto& modbusAddress = dialog.AddNumber("Modbus Register Start Address", "modbusAddress",
                                         os::NumberKind::Decimal, {"0", "65535"}, "( 1 to 65535 )");
  auto& dataAddress = dialog.AddNumber("Orvek Register Start Address  D", "dataAddress",
                                       os::NumberKind::Decimal, {"0", "999"}, "( 000 to 999 )");
  auto& blockType = dialog.AddRadios("No. of Registers", "blockType", {"Fixed", "From Tag"});
  auto& fixed = dialog.AddNumber("Fixed", "fixed", os::NumberKind::Decimal, {"0", "999"});
  auto& fromTag = dialog.AddNumber("From Tag  D", "fromTag", os::NumberKind::Decimal, {"0", "999"},
                                   "( 000 to 999 )");
  // Beside the start address stands the digit that Modbus gives the chosen type's addresses.
  auto* typeDigit = new QLabel;
  typeDigit->setObjectName("typeDigit");
  if (auto* row = qobject_cast<QHBoxLayout*>(modbusAddress.parentWidget()->layout())) {
    row->insertWidget(0, typeDigit);
  }
  // The digits skip 2: rows 0, 1, 2 and 3 show 0, 1, 3 and 4, so an input register, row 2, gets a
  // 3. With no row selected the label is empty.
  const auto showTypeDigit = [&] {
    constexpr const char* kDigits[] = {"  0", "  1", "  3", "  4"};
    const int at = broadcastType.currentIndex();
    typeDigit->setText(at >= 0 && at < 4 ? kDigits[at] : "");
  };
  QObject::connect(&broadcastType, &QComboBox::currentIndexChanged, &dialog, showTypeDigit);
  const model::BroadcastSettings& stored = choice.broadcastSettings;
  enableBit.SetNumber(stored.enableBit);
  broadcastType.setCurrentIndex(stored.modbusTag);
  // Needed besides the connection, because setCurrentIndex sends no signal when the stored type is
  // the row already shown, as with coils in row 0.
  showTypeDigit();
  modbusAddress.SetNumber(stored.modbusAddress);
  dataAddress.SetNumber(stored.dataAddress);
  // Button 1 means that the register count comes from a tag. A stored value other than 1 selects
  // the fixed count.
  blockType.button(stored.blockType == 1 ? 1 : 0)->setChecked(true);
  fixed.SetNumber(stored.registerCount);
  fromTag.SetNumber(stored.countRegister);

  QGroupBox& formatGroup = dialog.AddGroup("Data formats");
  auto& floatFormat = dialog.AddRadios("4 bytes Float Format", "float",
                                       {"High Word - Low Word", "Low Word - High Word"});
  auto& integerFormat = dialog.AddRadios("4 bytes Integer Format", "integer",
                                         {"High Word - Low Word", "Low Word - High Word"});
  auto& byteFormat =
      dialog.AddRadios("2 bytes Format", "bytes", {"High Byte - Low Byte", "Low Byte - High Byte"});
  // The comparison yields the button's id, 0 or 1. A stored order other than 0 thus shows as the
  // second button and is written back as 1.
  floatFormat.button(choice.floatOrder != 0)->setChecked(true);
  integerFormat.button(choice.integerOrder != 0)->setChecked(true);
  byteFormat.button(choice.byteOrder != 0)->setChecked(true);

  QGroupBox& driveGroup = dialog.AddGroup("Drive words");
  std::array<ui::NumericField*, 4> words = {};
  const char* kWordNames[] = {"Control Word", "Reference value", "Status Word", "Output frequency"};
  for (std::size_t at = 0; at < 4; ++at) {
    words[at] = &dialog.AddNumber(kWordNames[at], QString("word%1").arg(at),
                                  os::NumberKind::Decimal, {"0", "1999"}, "( 0 to1999 )");
    words[at]->SetNumber(choice.driveWords[at]);
  }
  // In one column the form stands taller than many screens.
  ArrangeGroupsInColumns(
      dialog, {{&registerGroup, 0}, {&broadcastGroup, 0}, {&formatGroup, 1}, {&driveGroup, 1}});

  // Keeps the fields in step with the two choices that govern them. The broadcast fields open with
  // the broadcast box, and of the two count fields just the one chosen by the radio buttons is
  // open. The drive words work the other way round: they are open for protocol 170 while
  // broadcasting is off.
  const auto follow = [&] {
    const bool on = broadcast.isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{&enableBit, &broadcastType,
                                                          &modbusAddress, &dataAddress}) {
      field->setEnabled(on);
    }
    for (QAbstractButton* button : blockType.buttons()) button->setEnabled(on);
    fixed.setEnabled(on && blockType.checkedId() == 0);
    fromTag.setEnabled(on && blockType.checkedId() == 1);
    for (ui::NumericField* word : words) word->setEnabled(protocol == 170 && !on);
  };
  QObject::connect(&broadcast, &QCheckBox::toggled, &dialog, follow);
  QObject::connect(&blockType, &QButtonGroup::idClicked, &dialog, follow);
  // The controls were filled before the connections were made, so the first state has to be set by
  // hand.
  follow();

  // Closed fields are read like open ones. Values that do not apply at the moment are therefore
  // kept and appear again when the form is next opened.
  dialog.OnAccept([&]() -> Status {
    ModbusChoice typed = choice;
    // Puts back the type that the one-entry list cannot express by its row: row 0 of protocol 67
    // is type 3.
    typed.registerType = protocol == 67 ? 3 : type.currentIndex();
    typed.address = static_cast<int>(address.Number().value_or(0));
    typed.broadcast = broadcast.isChecked();
    typed.forceMultipleWrites = force.isChecked();
    typed.broadcastSettings.enableBit = static_cast<std::int32_t>(enableBit.Number().value_or(0));
    typed.broadcastSettings.modbusTag = static_cast<std::uint8_t>(broadcastType.currentIndex());
    // An empty start address becomes 1, whereas the other numbers fall back to 0.
    typed.broadcastSettings.modbusAddress =
        static_cast<std::int32_t>(modbusAddress.Number().value_or(1));
    typed.broadcastSettings.dataAddress =
        static_cast<std::int32_t>(dataAddress.Number().value_or(0));
    typed.broadcastSettings.blockType = static_cast<std::uint8_t>(blockType.checkedId() == 1);
    typed.broadcastSettings.registerCount = static_cast<std::int32_t>(fixed.Number().value_or(0));
    typed.broadcastSettings.countRegister = static_cast<std::int32_t>(fromTag.Number().value_or(0));
    typed.floatOrder = static_cast<std::uint8_t>(floatFormat.checkedId());
    typed.integerOrder = static_cast<std::uint8_t>(integerFormat.checkedId());
    typed.byteOrder = static_cast<std::uint8_t>(byteFormat.checkedId());
    for (std::size_t at = 0; at < 4; ++at) {
      typed.driveWords[at] = static_cast<int>(words[at]->Number().value_or(0));
    }
    return editing::StoreModbusChoice(app, id, typed);
  });
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup

namespace orvek::setup {

// The data formats of a serial port, for the port as a whole and not for one node. Another kind of
// port opens no form.
void RunPlcDataFormatDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::Port port) {
  if (port != Port::Com1 && port != Port::Com2) return;
  ui::FormDialog dialog(parent, prompts, "PLC specific settings", "PLC_DATA_FORMAT");
  auto& floatFormat = dialog.AddRadios("4 bytes Float Format", "float",
                                       {"High Word - Low Word", "Low Word - High Word"});
  auto& integerFormat = dialog.AddRadios("4 bytes Integer Format", "integer",
                                         {"High Word - Low Word", "Low Word - High Word"});
  auto& byteFormat =
      dialog.AddRadios("2 bytes Format", "bytes", {"High Byte - Low Byte", "Low Byte - High Byte"});
  // The format arrays have their first serial port at 0. The test at the top is what keeps this
  // index in range: a port of value 0 would wrap round to a huge number.
  const std::size_t at = static_cast<std::size_t>(port) - 1;
  floatFormat.button(model::PortDataFormat(app, port) != 0)->setChecked(true);
  integerFormat.button(app.portFormats.integerWordOrder[at] != 0)->setChecked(true);
  byteFormat.button(app.portFormats.byteOrder[at] != 0)->setChecked(true);
  dialog.OnAccept([&]() -> Status {
    // The float order is read and written through the model's own functions, while the other two
    // orders are reached directly in portFormats.
    model::SetPortDataFormat(app, static_cast<std::uint8_t>(floatFormat.checkedId()), port);
    app.portFormats.integerWordOrder[at] = static_cast<std::uint8_t>(integerFormat.checkedId());
    app.portFormats.byteOrder[at] = static_cast<std::uint8_t>(byteFormat.checkedId());
    return {};
  });
  ui::RunModalDialog(dialog);
}

// Shows the first five words of the node's driveWordsA. Storing is left to StoreMicroMasterWords,
// which gets the id and the typed values together.
void RunMicroMasterDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                          model::NodeId id) {
  model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return;
  ui::FormDialog dialog(parent, prompts, "PLC Specific setting", "MICRO_MASTER");
  static constexpr const char* kNames[] = {"Control Word 1", "Control Word 2", "Control Word 3",
                                           "Status Word 1", "Status Word 2"};
  std::array<ui::NumericField*, 5> words = {};
  for (std::size_t at = 0; at < words.size(); ++at) {
    words[at] = &dialog.AddNumber(kNames[at], QString("word%1").arg(at + 1),
                                  os::NumberKind::Decimal, {"0", "1999"}, "( 0 to1999 )");
    words[at]->SetNumber(node->driveWordsA[at]);
  }
  dialog.OnAccept([&]() -> Status {
    std::array<int, 5> typed = {};
    for (std::size_t at = 0; at < words.size(); ++at) {
      // An empty field is passed on as -1, which lies outside the range 0 to 1999, so the storing
      // function can tell it from a typed 0.
      typed[at] = static_cast<int>(words[at]->Number().value_or(-1));
    }
    return editing::StoreMicroMasterWords(app, id, typed);
  });
  ui::RunModalDialog(dialog);
}

// The four numbers that address a module through the network are written straight into the node,
// with the limits of the fields as the check on them. The module number reaches 65535 and needs
// more than a byte; the other three fit in one.
void RunMelsecQSeriesDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::NodeId id) {
  model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return;
  ui::FormDialog dialog(parent, prompts, "PLC Specific setting", "MITS_QSERIES");
  const os::NumericLimits byte{"0", "255"};
  auto& network =
      dialog.AddNumber("N/W Number", "network", os::NumberKind::Decimal, byte, "( 0 to 255 )");
  auto& pc = dialog.AddNumber("PC Number", "pc", os::NumberKind::Decimal, byte, "( 0 to 255 )");
  auto& module = dialog.AddNumber("Module IO Number", "module", os::NumberKind::Decimal,
                                  {"0", "65535"}, "( 0 to 65535 )");
  auto& station = dialog.AddNumber("Module Station Number", "station", os::NumberKind::Decimal,
                                   byte, "( 0 to 255 )");
  network.SetNumber(node->networkNumber);
  pc.SetNumber(node->pcNumber);
  module.SetNumber(node->moduleIoNumber);
  station.SetNumber(node->moduleStationNumber);
  dialog.OnAccept([&]() -> Status {
    model::NetworkNode* stored = app.nodes.Find(id);
    stored->networkNumber = static_cast<std::uint8_t>(network.Number().value_or(0));
    stored->pcNumber = static_cast<std::uint8_t>(pc.Number().value_or(0));
    stored->moduleIoNumber = static_cast<std::uint32_t>(module.Number().value_or(0));
    stored->moduleStationNumber = static_cast<std::uint8_t>(station.Number().value_or(0));
    return {};
  });
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup

namespace orvek::setup {

// The rows of this form come from the PLC's definition file: label, format, limits and number of
// digits are read there, and the node holds just the values, one byte each. A definition that
// cannot be found or read is reported, and no form opens.
void RunSpecialPlcDataDialog(QWidget* parent, os::Prompts& prompts,
                             const os::Installation& installation, model::Application& app,
                             model::NodeId id, bool ev3Form) {
  const model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return;
  const auto file = model::FindNewestDefinitionFile(installation, node->protocol);
  // A failed search is carried over into the result of the reading, so the one test below reports
  // either failure.
  const auto definition = file ? model::ReadPlcDefinition(installation, *file)
                               : Result<model::PlcDefinition>(file.Why());
  if (!definition) {
    prompts.Report(definition);
    return;
  }
  const model::PlcModel* plcModel = definition->Model(node->modelIndex);
  const int count = definition->specialCount;
  // Just 1 or 3 values are accepted as a count; another count, or an unknown model, gives a form
  // without rows. The model's own list limits it further: a count of 3 with two entries gives two
  // rows.
  const int rows = plcModel == nullptr || (count != 1 && count != 3)
                       ? 0
                       : std::min<int>(count, static_cast<int>(plcModel->specials.size()));

  ui::FormDialog dialog(parent, prompts, "Special PLC-data", "spl_plc_data");
  std::vector<ui::NumericField*> fields;
  for (int row = 0; row < rows; ++row) {
    const model::PlcModel::Special& special = plcModel->specials[static_cast<std::size_t>(row)];
    const bool hex = special.format == 'H';
    auto& field = dialog.AddNumber(ui::ShownText(special.label), QString("special%1").arg(row + 1),
                                   hex ? os::NumberKind::Hexadecimal : os::NumberKind::Decimal,
                                   {special.low, special.high},
                                   ui::ShownText("[ " + special.low + " - " + special.high + " ]"));
    if (special.maxDigits > 0) field.setMaxLength(special.maxDigits);
    const std::uint8_t value = node->special[static_cast<std::size_t>(row)];
    // The text has to match the number kind of the field: a value of 26 is shown as "1A" in a
    // hexadecimal row and as "26" in a decimal one.
    const QString shown = hex ? QString::number(value, 16).toUpper() : QString::number(value);
    field.setText(shown);
    // An edit left empty takes the node's value back.
    QObject::connect(&field, &QLineEdit::editingFinished, &field, [&field, shown] {
      if (field.text().isEmpty()) field.setText(shown);
    });
    // On the EV3 form the first two values of protocol 7 can be seen but not changed. Accepting
    // writes them back from the closed fields.
    field.setEnabled(!(ev3Form && row < 2 && node->protocol == 7 && app.IsEv3()));
    fields.push_back(&field);
  }
  dialog.OnAccept([&]() -> Status {
    model::NetworkNode* stored = app.nodes.Find(id);
    // The node has three places whatever the number of rows. Those without a row are set to 0, so
    // with a single row the second and third values are cleared on accepting.
    for (std::size_t row = 0; row < 3; ++row) {
      std::uint8_t value = 0;
      if (row < fields.size()) {
        const auto number = fields[row]->Number();
        value = static_cast<std::uint8_t>(number.value_or(0));
      }
      stored->special[row] = value;
    }
    return {};
  });
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup

/*
 * Edits the nodes of an EV3 application in a form under their list, and hands other applications
 * to the older dialog. The chosen port decides which drivers are offered, and the driver decides
 * which fields are open. Add and Change gather the fields and pass them to the editing functions,
 * whose failures are reported. Edits go straight into the application, so closing undoes nothing.
 * Change and the PLC specific settings act on the node named by current_, while Delete goes by the
 * list's current row.
 */
#include "studio/setup/nodes_dialog.h"

#include <bit>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ladder/block/library.h"
#include "platform/os/text.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/numeric_field.h"
#include "platform/ui/shown_text.h"
#include "plugins/serialtalk/pages/port_pages.h"
#include "studio/build/ladder_adoption.h"
#include "studio/build/project_sources.h"
#include "studio/model/drivers.h"
#include "studio/model/node_rows.h"
#include "studio/resources/control_hints.h"
#include "studio/resources/help_topics.h"
#include "studio/setup/node_list.h"
#include "studio/setup/older_nodes_dialog.h"
#include "studio/setup/port_dialogs.h"
#include "studio/tags/tag_blocks_dialog.h"

namespace orvek::setup {
namespace {

using editing::AddNode;
using editing::AddressLimit;
using editing::AddressRangeText;
using editing::ChangeNode;
using editing::ClosingNotes;
using editing::NodeFields;
using editing::ParseIpAddress;
using editing::ProposeNode;
using editing::RuleOf;
using editing::SetOwnAddresses;
using editing::SpecificSettings;
using editing::SpecificSettingsOf;
using editing::TimingControls;
using editing::TimingControlsOf;
using model::Port;
using ui::DialogButton;

// Positions in the protocol box on a serial port: the PC link, the printer, then the drivers in
// the order of available_. The Ethernet port has no printer entry, so its drivers start at
// position 1.
constexpr int kPcLinkChoice = 0;
constexpr int kPrinterChoice = 1;
constexpr int kFirstDriverChoice = 2;

// The length limit is the number of digits in the upper bound: 3000 allows four characters, 255
// three.
ui::NumericField* Number(const char* name, int low, int high) {
  auto* field =
      new ui::NumericField(os::NumberKind::Decimal, {std::to_string(low), std::to_string(high)});
  field->setObjectName(name);
  field->setMaxLength(static_cast<int>(std::to_string(high).size()));
  return field;
}

}  // namespace

// Builds the form and ends with ChoosePort, which uses the boxes, the fields and the buttons, so
// it has to stay after all of them are created.
NodesDialog::NodesDialog(QWidget* parent, os::Prompts& prompts,
                         const os::Installation& installation, model::Application& app)
    : QDialog(parent),
      prompts_(prompts),
      installation_(installation),
      app_(app),
      products_(model::ProductList::Read(installation)) {
  setObjectName("nodes_EV3");
  setWindowTitle("Network Configuration");
  auto* layout = new QVBoxLayout(this);

  list_ = MakeNodeList({"Com1", "Com2", "Ethernet", "Name", "Orvek / PLC", "Blocks"}, 4);
  // The Ethernet column speaks only for the panels of the largest display.
  if (app_.Display() != model::DisplayClass::Graphic800x600) {
    list_->headerItem()->setForeground(2, palette().brush(QPalette::Disabled, QPalette::Text));
  }
  layout->addWidget(list_);

  auto* fields = new QHBoxLayout;
  layout->addLayout(fields);
  auto* node = new QGroupBox("Node");
  auto* nodeForm = new QFormLayout(node);
  port_ = new QComboBox;
  port_->setObjectName("port");
  // The list of ports runs parallel to the entries of the port box, because a model may lack the
  // port in the middle: with Com1 and Ethernet alone, position 1 is Ethernet. An entry added to
  // one has to be added to the other at the same place.
  ports_ = {Port::Com1};
  port_->addItem("Com1");
  if (!model::IsModel10Family(app_.productId) && app_.productId != 722) {
    ports_.push_back(Port::Com2);
    port_->addItem("Com2");
  }
  if (model::ModelHasEthernetPort(app_.productId)) {
    ports_.push_back(Port::Ethernet);
    port_->addItem("Ethernet");
  }
  nodeForm->addRow("&Port", port_);
  protocol_ = new QComboBox;
  protocol_->setObjectName("protocol");
  nodeForm->addRow("P&rotocol", protocol_);
  model_ = new QComboBox;
  model_->setObjectName("model");
  nodeForm->addRow("&Model", model_);
  auto* addressRow = new QHBoxLayout;
  // These limits hold only at the start; ShowAddressRange sets the upper one again for the port,
  // protocol and model.
  address_ = Number("address", 0, 255);
  range_ = new QLabel;
  range_->setObjectName("range");
  addressRow->addWidget(address_);
  addressRow->addWidget(range_);
  auto* addressLabel = new QLabel("A&ddress ");
  addressLabel->setBuddy(address_);
  nodeForm->addRow(addressLabel, addressRow);
  name_ = new QLineEdit;
  name_->setObjectName("name");
  name_->setMaxLength(model::kMaxNodeNameLength);
  nodeForm->addRow("&Name", name_);
  fields->addWidget(node, 3);

  auto* timing = new QGroupBox("Timing");
  auto* timingForm = new QFormLayout(timing);
  delay_ = Number("delay", 0, 3000);
  timeout_ = Number("timeout", 10, 6000);
  retries_ = Number("retries", 0, 5);
  timingForm->addRow("Inter frame delay", delay_);
  timingForm->addRow("Response time out", timeout_);
  timingForm->addRow("Retry count", retries_);
  ip_ = new QLineEdit;
  ip_->setObjectName("ip");
  ip_->setPlaceholderText("0.0.0.0");
  // Fifteen characters hold four groups of three digits and the dots between them. The validator
  // keeps out everything but digits and dots, yet lets a group of 999 through, so CheckIpField
  // parses the whole text before Add or Change uses it.
  ip_->setMaxLength(15);
  ip_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), ip_));
  tcpPort_ = Number("plcPort", 0, 65535);
  timingForm->addRow("IP Address", ip_);
  timingForm->addRow("PLC Port", tcpPort_);
  fields->addWidget(timing, 2);

  auto* buttons = new QHBoxLayout;
  add_ = DialogButton("&Add ", "add");
  change_ = DialogButton("&Change ", "change");
  delete_ = DialogButton("&Delete ", "delete");
  portSettings_ = DialogButton("Port settings", "portSettings");
  specific_ = DialogButton("PLC specific settings", "plcSettings");
  resources::ShowControlHint(*specific_, 153);
  driverSettings_ = DialogButton("Driver settings", "driverSettings");
  driverSettings_->hide();
  auto* blocks = DialogButton("&Blocks", "blocks");
  connect(blocks, &QPushButton::clicked, this, [this] {
    // The node is looked up again at each click, since current_ may name none; the blocks dialog
    // then gets the default id. The list is filled afterwards because its Blocks column may have
    // changed.
    const model::NetworkNode* chosen = app_.nodes.Find(current_);
    tags::RunTagBlocksDialog(this, app_, prompts_, installation_,
                             chosen != nullptr ? chosen->id : model::NodeId{});
    FillNodeList();
  });
  auto* close = DialogButton("&Close", "close");
  for (QPushButton* button :
       {add_, change_, delete_, portSettings_, specific_, driverSettings_, blocks}) {
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* help = DialogButton("&Help", "help");
  connect(help, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(5027); });
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  // The activated signal comes from the user's choices only, so the setCurrentIndex calls in this
  // class do not start these handlers. Code that moves the port box has to call ChoosePort itself.
  connect(port_, &QComboBox::activated, this, [this] { ChoosePort(); });
  connect(protocol_, &QComboBox::activated, this, [this] { ChooseProtocol(); });
  connect(list_, &QTreeWidget::itemClicked, this, [this] { SelectRow(); });
  connect(add_, &QPushButton::clicked, this, [this] { Add(); });
  connect(change_, &QPushButton::clicked, this, [this] { Change(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  // Close goes through reject, as Escape and the window's own close button do, so the closing
  // notes are shown on each of these ways out.
  connect(close, &QPushButton::clicked, this, &NodesDialog::reject);
  connect(portSettings_, &QPushButton::clicked, this, [this] { EditPortSettings(); });
  connect(specific_, &QPushButton::clicked, this, [this] { EditSpecificSettings(); });
  connect(driverSettings_, &QPushButton::clicked, this, [this] { EditAsciiPortSettings(); });

  FillNodeList();
  port_->setCurrentIndex(0);
  ChoosePort();
  resize(720, 480);
}

// A box without a choice has position -1 and counts as the first port; the constructor puts at
// least Com1 in the list.
Port NodesDialog::CurrentPort() const {
  const int at = std::max(port_->currentIndex(), 0);
  return ports_[static_cast<std::size_t>(at)];
}

void NodesDialog::FillNodeList() {
  setup::FillNodeList(*list_, app_, [this](const model::NetworkNode& node) {
    return model::NodeRowEv3(app_, node, products_);
  });
}

// Opens or closes the node's fields together, and empties address, name and model on closing.
// Opening pays no heed to the protocol, so EnableTimingControls has to run afterwards to close the
// fields that the driver does not use.
void NodesDialog::EnableNodeFields(bool enable) {
  for (QWidget* field :
       std::initializer_list<QWidget*>{address_, name_, model_, delay_, timeout_, retries_, add_}) {
    field->setEnabled(enable);
  }
  const bool ethernet = CurrentPort() == Port::Ethernet;
  ip_->setEnabled(enable && ethernet);
  tcpPort_->setEnabled(enable && ethernet);
  retries_->setEnabled(enable && !ethernet);
  if (!enable) {
    address_->clear();
    name_->clear();
    model_->setCurrentIndex(-1);
  }
}

const model::CatalogueEntry* NodesDialog::ChosenDriver() const {
  int choice = protocol_->currentIndex();
  if (CurrentPort() == Port::Ethernet && choice > kPcLinkChoice) ++choice;
  const int line = choice - kFirstDriverChoice;
  if (line < 0 || line >= static_cast<int>(available_.size())) return nullptr;
  return &available_[static_cast<std::size_t>(line)];
}

void NodesDialog::FillModels(int driver) {
  model_->clear();
  const auto models = model::ReadPlcModelList(installation_, driver);
  if (!models) {
    prompts_.Report(models);
    // An empty protocol box makes ChosenDriver return null, so a driver whose models could not be
    // read no longer counts as chosen.
    protocol_->setCurrentIndex(-1);
    return;
  }
  for (const std::string& name : models->modelNames) model_->addItem(ui::ShownText(name));
  model_->setCurrentIndex(0);
}

// Fills the protocol box for the port and shows how the port stands. A port with a PLC node is
// bound to that node's driver, so protocol and model are locked; on a free port the protocol can
// be chosen, starting from the function stored for the port. Change and Delete end up off in both
// cases, and SelectRow turns them on after calling this.
void NodesDialog::ChoosePort() {
  const Port port = CurrentPort();
  (void)model::BuildPortDriverFile(installation_, app_.productId, port);
  const auto available = model::ReadCatalogue(installation_, model::kAvailableDriversFile);
  if (!available) prompts_.Notify({"Cannot open PLC file", "Error"});
  // After a failed read the list is empty, and the box then offers no driver.
  available_ = available ? *available : std::vector<model::CatalogueEntry>{};
  protocol_->clear();
  for (const std::string& choice : model::ProtocolChoices(available_, app_.productId)) {
    protocol_->addItem(ui::ShownText(choice));
  }
  if (port == Port::Ethernet) protocol_->removeItem(kPrinterChoice);
  change_->setEnabled(false);
  delete_->setEnabled(false);
  if (const model::NetworkNode* first = app_.nodes.FindPlcNodeOnPort(port)) {
    // The port's first node is shown as it is; its protocol and model are the port's.
    EnableNodeFields(true);
    ShowNode(*first);
    protocol_->setEnabled(false);
    model_->setEnabled(false);
    EnableTimingControls(first->protocol);
    list_->clearSelection();
    change_->setEnabled(false);
    delete_->setEnabled(false);
    ShowAddressRange(port, first->protocol);
  } else {
    protocol_->setEnabled(true);
    // Port numbers start at 1 and the stored functions at 0, hence the subtraction here and
    // wherever a port indexes the unit's arrays.
    const auto function = app_.unit.portFunctions[static_cast<std::size_t>(port) - 1];
    protocol_->setCurrentIndex(function == formats::PortFunction::Printer && port != Port::Ethernet
                                   ? kPrinterChoice
                                   : kPcLinkChoice);
    EnableNodeFields(false);
    model_->clear();
    ShowAddressRange(port, 0);
  }
  UpdateSettingsButtons();
}

// Narrows the fields to those that the protocol uses. On Ethernet the inter frame delay is open
// whatever the protocol says and the retry count is closed. The PLC port follows the IP address:
// both are open or neither is.
void NodesDialog::EnableTimingControls(std::uint8_t protocol) {
  const TimingControls controls = TimingControlsOf(protocol);
  const bool ethernet = CurrentPort() == Port::Ethernet;
  delay_->setEnabled(controls.interFrameDelay || ethernet);
  // Port 3 talks to its PLC by IP address and TCP port, except for the protocols that need none.
  ip_->setEnabled(ethernet && !RuleOf(protocol).withoutIpAddress);
  tcpPort_->setEnabled(ip_->isEnabled());
  timeout_->setEnabled(controls.timeoutAndRetries);
  retries_->setEnabled(controls.timeoutAndRetries && !ethernet);
  address_->setEnabled(!RuleOf(protocol).addressFixed);
}

// Takes effect in the application at once, before any node is added: the PC link and the printer
// set the port's function, and a driver on a serial port replaces the port's settings with its
// defaults. Choosing a driver leaves the port's function as it was.
void NodesDialog::ChooseProtocol() {
  const Port port = CurrentPort();
  const int choice = protocol_->currentIndex();
  const std::size_t function = static_cast<std::size_t>(port) - 1;
  if (choice == kPcLinkChoice) {
    EnableNodeFields(false);
    app_.unit.portFunctions[function] = formats::PortFunction::PcLink;
    UpdateSettingsButtons();
    return;
  }
  const model::CatalogueEntry* driver = ChosenDriver();
  // With the PC link dealt with above, a choice without a driver is the printer.
  if (driver == nullptr) {
    app_.unit.portFunctions[function] = formats::PortFunction::Printer;
    EnableNodeFields(false);
    UpdateSettingsButtons();
    return;
  }
  EnableNodeFields(true);
  FillModels(driver->driver);
  // Driver 39 is held to its second model whenever it lists more than one.
  if (driver->driver == 39 && model_->count() > 1) {
    model_->setCurrentIndex(1);
    model_->setEnabled(false);
  }
  if (port == Port::Com1 || port == Port::Com2) {
    // A new protocol starts from the port settings that its driver prefers.
    const auto defaults = model::ReadDefaultPortSettings(installation_, driver->driver, port);
    if (prompts_.Report(defaults)) {
      app_.portSettings[static_cast<std::size_t>(port) - 1] = *defaults;
    }
  }
  // The fields start from their defaults, so choosing a protocol discards what was typed.
  // SetDefaultNodeCaption has to follow ShowFields, which would otherwise overwrite the address
  // and name it sets.
  NodeFields fields;
  fields.port = port;
  fields.timing = model::DefaultNodeTiming(static_cast<std::uint8_t>(driver->driver));
  ShowFields(fields);
  SetDefaultNodeCaption(port);
  EnableTimingControls(static_cast<std::uint8_t>(driver->driver));
  ShowAddressRange(port, static_cast<std::uint8_t>(driver->driver));
  // The form now describes a node still to be added, so current_ lets go of the PLC node chosen
  // before. It moves to the panel's own node, for which UpdateSettingsButtons keeps the specific
  // settings off.
  current_ = app_.nodes.FindOwnPanelNode() ? app_.nodes.FindOwnPanelNode()->id : model::NodeId{};
  UpdateSettingsButtons();
}

void NodesDialog::ShowAddressRange(Port port, std::uint8_t protocol) {
  range_->setText(ui::ShownText(AddressRangeText(app_, port, protocol)));
  // The address is checked against the same range while it is typed.
  const int model = std::max(model_->currentIndex(), 0) + 1;
  address_->SetLimits({"0", std::to_string(AddressLimit(app_, port, protocol, model))});
}

// Reads the port, the protocol box, current_ and the state of the Change button, so it has to run
// after these are set. Change stands for a chosen row: while it is off, a PLC node left in
// current_ does not open the specific settings.
void NodesDialog::UpdateSettingsButtons() {
  const model::CatalogueEntry* driver = ChosenDriver();
  const bool serial = CurrentPort() == Port::Com1 || CurrentPort() == Port::Com2;
  driverSettings_->setVisible(serial && driver != nullptr &&
                              driver->driver == model::drivers::kAsciiCommunication);
  portSettings_->setEnabled(serial && protocol_->currentIndex() >= kPrinterChoice);
  const model::NetworkNode* node = app_.nodes.Find(current_);
  specific_->setEnabled(node != nullptr && !node->IsOwn() &&
                        RuleOf(node->protocol).settings != SpecificSettings::None &&
                        change_->isEnabled());
}

void NodesDialog::EditSpecificSettings() {
  const model::NetworkNode* node = app_.nodes.Find(current_);
  if (node == nullptr) return;
  switch (SpecificSettingsOf(*node)) {
    case SpecificSettings::Modbus:
      RunModbusPlcDataDialog(this, prompts_, app_, current_);
      break;
    case SpecificSettings::SpecialData:
      // The kind of settings is not enough here: a node of another type gets no dialog.
      if (node->type == model::NodeType::PlcWithSpecialData) {
        RunSpecialPlcDataDialog(this, prompts_, installation_, app_, current_, /*ev3Form=*/true);
      }
      break;
    case SpecificSettings::DataFormat:
      // The data format is edited for the node's port, so this dialog gets the port where the
      // others get the node's id.
      RunPlcDataFormatDialog(this, prompts_, app_, node->port);
      break;
    case SpecificSettings::MicroMaster:
      RunMicroMasterDialog(this, prompts_, app_, current_);
      break;
    case SpecificSettings::MelsecQ:
      RunMelsecQSeriesDialog(this, prompts_, app_, current_);
      break;
    case SpecificSettings::None:
      break;
  }
}

void NodesDialog::EditPortSettings() {
  const Port port = CurrentPort();
  if (port != Port::Com1 && port != Port::Com2) return;
  // The position can be compared directly because Ethernet, whose box lacks the printer entry, has
  // already returned.
  if (protocol_->currentIndex() == kPrinterChoice) {
    RunSerialPrinterDialog(this, prompts_, app_, port);
  } else if (const model::CatalogueEntry* driver = ChosenDriver()) {
    RunPlcPortSettingsDialog(this, prompts_, app_, port, driver->driver);
  }
}

void NodesDialog::EditAsciiPortSettings() {
  const Port port = CurrentPort();
  if (port != Port::Com1 && port != Port::Com2) return;
  model::AsciiPortConfig& config =
      app_.functionBlocks.asciiPorts[port == Port::Com1 ? std::size_t{0} : std::size_t{1}];
  // The driver's sheet edits the port's record as the bytes that both sides share.
  auto record = std::bit_cast<serialtalk::AsciiPortRecord>(config);
  // The sheet works on a copy. Only the result 1 goes on to write it back; with any other the
  // application keeps its old settings.
  if (serialtalk::Display_ASCIICommunication(
          &record, serialtalk::SerialtalkPropertySheet(installation_, prompts_, this)) != 1) {
    return;
  }
  // The used marks follow the blocks that the port runs, so that the ladder editor keeps them.
  const std::vector<std::string> before = build::AsciiBlocksRun(config);
  // The blocks run before must be listed ahead of this line, which overwrites the settings they
  // are read from. The bit_cast compiles only while both types are trivially copyable and equal in
  // size, so a change to the layout of one needs the same change in the other.
  config = std::bit_cast<model::AsciiPortConfig>(record);
  const ladder::LadderBlockLibrary library(installation_.Resolve(ladder::kLibraryFileName));
  prompts_.Report(build::MarkBlocksRun(app_, library, before, build::AsciiBlocksRun(config)));
}

// Suggests address 01 and a name made from the port's number, such as "Com2 : Node1" for port 2.
void NodesDialog::SetDefaultNodeCaption(Port port) {
  const int number = static_cast<int>(port);
  if (number < 1 || number > 3) return;
  address_->SetText("01");
  name_->setText(QString("Com%1 : Node1").arg(number));
}

void NodesDialog::ShowFields(const NodeFields& fields) {
  address_->SetText(fields.address);
  name_->setText(ui::ShownText(fields.name));
  delay_->SetNumber(fields.timing.interFrameDelayMs);
  timeout_->SetNumber(fields.timing.responseTimeoutMs);
  retries_->SetNumber(fields.timing.retryCount);
  ip_->setText(QString("%1.%2.%3.%4")
                   .arg(fields.ipAddress[0])
                   .arg(fields.ipAddress[1])
                   .arg(fields.ipAddress[2])
                   .arg(fields.ipAddress[3]));
  tcpPort_->SetNumber(fields.tcpPort);
}

void NodesDialog::ShowNode(const model::NetworkNode& node) {
  const int line = [&] {
    for (std::size_t at = 0; at < available_.size(); ++at) {
      if (available_[at].driver == node.protocol) return static_cast<int>(at);
    }
    return -1;
  }();
  // A driver missing from the list is only announced; the node's other fields are still shown
  // below.
  if (line < 0) {
    prompts_.Notify({"PLC driver for selected Orvek model is not found.", "Information"});
  } else {
    int choice = line + kFirstDriverChoice;
    if (CurrentPort() == Port::Ethernet) --choice;
    protocol_->setCurrentIndex(choice);
  }
  model_->clear();
  for (const std::string& name : node.modelNames) model_->addItem(ui::ShownText(name));
  // The stored model counts from 1 and the box from 0; TypedFields adds the 1 back.
  model_->setCurrentIndex(node.modelIndex - 1);
  NodeFields fields;
  fields.address = os::Format("%02d", node.address);
  fields.name = node.name;
  fields.timing = node.timing;
  fields.ipAddress = node.ipAddress;
  fields.tcpPort = node.tcpPort;
  ShowFields(fields);
  ShowAddressRange(node.port, node.protocol);
}

// Collects the form without judging it: an empty number becomes 0, a name that cannot be converted
// becomes empty, and an IP address that does not parse becomes all zeros. Add and Change therefore
// call CheckIpField first, or a mistyped IP address would be passed on as zeros.
NodeFields NodesDialog::TypedFields() const {
  NodeFields fields;
  fields.port = CurrentPort();
  fields.address = address_->Text();
  fields.name = ui::ToAnsi(name_->text()).value_or("");
  fields.modelIndex = std::max(model_->currentIndex(), 0) + 1;
  fields.timing.interFrameDelayMs = static_cast<std::uint32_t>(delay_->Number().value_or(0));
  fields.timing.responseTimeoutMs = static_cast<std::uint32_t>(timeout_->Number().value_or(0));
  fields.timing.retryCount = static_cast<std::uint8_t>(retries_->Number().value_or(0));
  fields.ipAddress =
      ParseIpAddress(ip_->text().toStdString()).value_or(std::array<std::uint8_t, 4>{});
  fields.tcpPort = static_cast<std::uint32_t>(tcpPort_->Number().value_or(0));
  return fields;
}

void NodesDialog::SelectRow() {
  const model::NodeId id = NodeOfRow(list_->currentItem());
  const model::NetworkNode* node = app_.nodes.Find(id);
  if (node == nullptr) return;
  // The panel's own node is not edited in the form: a click on its row opens the address dialog
  // and leaves current_ as it was.
  if (node->IsOwn()) {
    change_->setEnabled(false);
    EditOwnAddresses();
    return;
  }
  current_ = id;
  for (std::size_t at = 0; at < ports_.size(); ++at) {
    if (ports_[at] == node->port) port_->setCurrentIndex(static_cast<int>(at));
  }
  // This has to come first, because it reloads the drivers, shows the port's first node and turns
  // Change and Delete off. The steps below put the clicked node in its place and open what may be
  // changed. The protocol stays locked, since the port is bound to it.
  ChoosePort();
  ShowNode(*app_.nodes.Find(id));
  EnableNodeFields(true);
  EnableTimingControls(node->protocol);
  add_->setEnabled(true);
  model_->setEnabled(!RuleOf(node->protocol).slave);
  // Besides the protocols with a fixed address, 112 does not let the address of an existing node
  // be changed.
  address_->setEnabled(node->protocol != 112 && !RuleOf(node->protocol).addressFixed);
  protocol_->setEnabled(false);
  change_->setEnabled(true);
  delete_->setEnabled(true);
  UpdateSettingsButtons();
}

// Adds a node from the typed fields and prepares the form for another on the same port. When the
// node is refused, the form stays as typed, with the cursor in the address.
void NodesDialog::Add() {
  const model::CatalogueEntry* driver = ChosenDriver();
  if (driver == nullptr) {
    // A port that already has nodes shows their driver, which is the one added.
    if (const model::NetworkNode* first = app_.nodes.FindPlcNodeOnPort(CurrentPort())) {
      for (const auto& entry : available_) {
        if (entry.driver == first->protocol) driver = &entry;
      }
    }
  }
  if (driver == nullptr || !CheckIpField()) return;
  const auto added = AddNode(app_, installation_, *driver, TypedFields());
  if (!prompts_.Report(added)) {
    address_->setFocus();
    return;
  }
  FillNodeList();
  ShowFields(ProposeNode(app_, CurrentPort()));
  // The port now has a node, and those that follow are added with the same driver.
  protocol_->setEnabled(false);
}

// Only an open IP field on the Ethernet port is checked; serial ports and protocols without an IP
// address pass at once.
bool NodesDialog::CheckIpField() {
  if (CurrentPort() != Port::Ethernet || !ip_->isEnabled() ||
      ParseIpAddress(ip_->text().toStdString()))
    return true;
  prompts_.Notify(
      {"The IP address must be four numbers from 0 to 255, such as 192.168.0.10.", "Error"});
  ip_->setFocus();
  return false;
}

// A failed change returns before anything in the form is touched, so the user can correct the
// fields and try again.
void NodesDialog::Change() {
  if (!CheckIpField()) return;
  if (!prompts_.Report(ChangeNode(app_, installation_, current_, TypedFields()))) return;
  // Change is off until SelectRow has found the node again, and stays off if no row carries its
  // id.
  change_->setEnabled(false);
  FillNodeList();
  // The changed node's row is chosen again, which shows the node as it now is.
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    if (NodeOfRow(list_->topLevelItem(row)) == current_) {
      list_->setCurrentItem(list_->topLevelItem(row));
      SelectRow();
      return;
    }
  }
  UpdateSettingsButtons();
}

void NodesDialog::Delete() {
  const model::NodeId id = NodeOfRow(list_->currentItem());
  const model::NetworkNode* node = app_.nodes.Find(id);
  if (node == nullptr) return;
  // The port is copied because the node pointer must not be used once the node is deleted.
  const Port port = node->port;
  if (!AskAndDeleteNode(app_, id, prompts_)) return;
  if (app_.nodes.FindPlcNodeOnPort(port) == nullptr) {
    // The port's last PLC is gone: it is the PC's link again, and the panel's address on it 0.
    app_.unit.portFunctions[static_cast<std::size_t>(port) - 1] = formats::PortFunction::PcLink;
    if (model::NetworkNode* own = app_.nodes.FindOwnPanelNode()) {
      if (port == Port::Com1) own->address = 0;
      if (port == Port::Com2) own->special[0] = 0;
    }
    // The panel's address may just have become 0, so the nodes are put in order again. They come
    // before the tags, whose sorting is given the nodes.
    app_.nodes.SortNodesByAddress();
    app_.tags.SortTagList(app_.nodes);
  }
  FillNodeList();
  // The form still shows the deleted node. Choosing the port again replaces it with the port's
  // first remaining node, or opens the protocol if there is none.
  ChoosePort();
}

void NodesDialog::EditOwnAddresses() {
  model::NetworkNode* own = app_.nodes.FindOwnPanelNode();
  if (own == nullptr) return;
  ui::FormDialog dialog(this, prompts_, "Address", "Orvek_Address");
  const os::NumericLimits limits{"0", "255"};
  auto& com1 = dialog.AddNumber("Orvek  Address ( Com1)", "com1", os::NumberKind::Decimal, limits);
  auto& com2 = dialog.AddNumber("Orvek  Address ( Com2 )", "com2", os::NumberKind::Decimal, limits);
  auto& com3 = dialog.AddNumber("Orvek  Address ( Com3 )", "com3", os::NumberKind::Decimal, limits);
  com1.SetText(os::Format("%02d", own->OwnAddressOn(Port::Com1)));
  com2.SetText(os::Format("%02d", own->OwnAddressOn(Port::Com2)));
  com3.SetText(os::Format("%02d", own->OwnAddressOn(Port::Ethernet)));
  com3.setEnabled(model::IsModel760Family(app_.productId));
  // The address on a port that runs driver 77 is locked. A locked field keeps the text set above,
  // so accepting still passes on all three addresses.
  com1.setEnabled(!app_.nodes.IsDriverOnPort(77, Port::Com1));
  com2.setEnabled(!app_.nodes.IsDriverOnPort(77, Port::Com2));
  dialog.OnAccept([&]() -> Status {
    // An empty field counts as 0, and the limit of 255 lets the number fit into one byte.
    const auto value = [](const ui::NumericField& field) {
      return static_cast<std::uint8_t>(field.Number().value_or(0));
    };
    return SetOwnAddresses(app_, {value(com1), value(com2), value(com3)});
  });
  ui::RunModalDialog(dialog);
  FillNodeList();
  // Filling the list has dropped the current row, so the first one is taken. Setting it from code
  // sends no itemClicked, and SelectRow does not run.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void NodesDialog::reject() {
  // The notes only inform; the dialog closes after them in any case.
  for (const std::string& note : ClosingNotes(app_)) prompts_.Notify({note, "Information"});
  QDialog::reject();
}

void RunNodesDialog(QWidget* parent, os::Prompts& prompts, const os::Installation& installation,
                    model::Application& app) {
  // Either dialog edits the application in place, so there is no result to hand back.
  if (!app.IsEv3()) {
    OlderNodesDialog dialog(parent, prompts, installation, app);
    ui::RunModalDialog(dialog);
    return;
  }
  NodesDialog dialog(parent, prompts, installation, app);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup

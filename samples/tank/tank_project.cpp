#include "samples/tank/tank_project.h"

#include <map>

#include "ladder/block/library.h"
#include "samples/tank/screen_builder.h"
#include "samples/tank/tank_ladder.h"
#include "samples/tank/tank_memory.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/appfile/password_screen.h"
#include "studio/build/ladder_adoption.h"
#include "studio/editing/alarm_rules.h"
#include "studio/editing/node_rules.h"
#include "studio/editing/placement_rules.h"
#include "studio/editing/port_rules.h"
#include "studio/editing/screen_rules.h"
#include "studio/editing/tag_operations.h"
#include "studio/editing/tag_rules.h"
#include "studio/model/address.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/plc_definition.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_pictures.h"

namespace orvek::samples {
namespace {

using editing::TagOperation;
using model::TagId;

constexpr int kModbusSlaveDriver = formats::kPlcModbusRtuSlave;
/// The "Modbus RTU slave" model of its driver, after the one of the older units.
constexpr int kModbusSlaveModel = 2;
constexpr std::uint8_t kBaud115200 = 5;
/// The node dialog wants an address for the node, other than the panel's own on the port.
constexpr int kMasterNode = 2;

// The panel's colours: a dark blue frame around light grey work areas. The screens' own
// background is a neutral grey.
constexpr Rgb kFrame = raster::MakeRgb(0x00, 0x20, 0x60);
constexpr Rgb kWorkArea = raster::MakeRgb(0xE0, 0xE0, 0xE0);
constexpr Rgb kWhite = raster::kWhiteRgb;
constexpr Rgb kBlack = raster::kBlackRgb;
constexpr Rgb kSteel = raster::MakeRgb(0x60, 0x60, 0x60);
constexpr Rgb kWater = raster::MakeRgb(0x00, 0x60, 0xC0);
constexpr Rgb kRunning = raster::MakeRgb(0x00, 0xC0, 0x00);
constexpr Rgb kAlarmRed = raster::MakeRgb(0xE0, 0x00, 0x00);
constexpr Rgb kIdle = raster::MakeRgb(0xA0, 0xA0, 0xA0);
constexpr Rgb kButtonFace = raster::MakeRgb(0xC8, 0xC8, 0xC8);

constexpr TextLook kTitle{.font = Font::Large, .ink = kWhite, .paper = kFrame};
constexpr TextLook kHeaderInfo{.font = Font::Medium, .ink = kWhite, .paper = kFrame};
constexpr TextLook kHeading{.font = Font::Medium, .ink = kFrame, .paper = kWorkArea};
constexpr TextLook kLabel{.font = Font::Medium, .ink = kBlack, .paper = kWorkArea};
constexpr TextLook kScale{.font = Font::Narrow, .ink = kBlack, .paper = kWorkArea};
constexpr TextLook kReading{
    .font = Font::Large, .ink = kBlack, .paper = kWhite, .border = formats::Border::Single};
constexpr TextLook kSetting{
    .font = Font::Medium, .ink = kBlack, .paper = kWhite, .border = formats::Border::Single};

constexpr Rect kHeader{0, 0, 799, 55};
constexpr Rect kFooter{0, 540, 799, 599};

class TankProject {
 public:
  TankProject(const os::Installation& installation, os::Prompts& prompts, const os::DateTime& now)
      : installation_(installation),
        prompts_(prompts),
        app_(model::NewApplication(kTankProduct, formats::Orientation::Horizontal, now,
                                   "English (United States)")),
        library_(installation.WorkingFolder(), objects::LibraryKindOf(kTankProduct)) {}

  Result<model::Application> Make() {
    ORVEK_TRY(StartAsFileNew());
    app_.title = "Tank 1";
    app_.author = "Orvek";
    app_.description =
        "A tank filled by a pump and emptied through a valve, with its level on Modbus.";
    ORVEK_TRY(SetUpPorts());
    ORVEK_TRY(DefineTags());
    ORVEK_TRY(RunLadderBlock());
    ORVEK_TRY(StartValues());
    ORVEK_TRY(MakeOverview());
    ORVEK_TRY(MakeSettings());
    ORVEK_TRY(MakeAlarmScreen());
    ORVEK_TRY(DefineAlarms());
    return std::move(app_);
  }

 private:
  /// What File New gives a 523: its built-in screens, the password screen and screen 1 first.
  Status StartAsFileNew() {
    app_.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(kOverview));
    ORVEK_TRY(objects::CreateNewApplicationScreens(app_, library_, {}));
    ORVEK_TRY(appfile::ImportPasswordScreenData(app_, Services(), library_));
    return model::BuildAvailablePLCDriverFile(installation_, app_.productId);
  }

  appfile::ImageServices Services() { return {installation_, records_, prompts_}; }

  /// Port 1 keeps the PC link; port 2 gets the Modbus slave node of the node dialog and its port
  /// settings.
  Status SetUpPorts() {
    const auto drivers = model::ReadCatalogue(installation_, model::kAvailableDriversFile);
    ORVEK_TRY(drivers);
    const auto slave = model::FindDriver(*drivers, kModbusSlaveDriver);
    ORVEK_TRY(slave);
    // The driver's preferred settings come first, as when the protocol is chosen; the port
    // settings dialog then sets the line.
    const auto defaults =
        model::ReadDefaultPortSettings(installation_, kModbusSlaveDriver, model::Port::Com2);
    ORVEK_TRY(defaults);
    app_.portSettings[1] = *defaults;
    // The panel answers at its own address on the port, which the address dialog sets; the node
    // stands for the master on the line.
    const model::NetworkNode& own = *app_.nodes.FindOwnPanelNode();
    ORVEK_TRY(editing::SetOwnAddresses(
        app_, {own.OwnAddressOn(model::Port::Com1), static_cast<std::uint8_t>(kSlaveAddress),
               own.OwnAddressOn(model::Port::Ethernet)}));
    editing::NodeFields fields = editing::ProposeNode(app_, model::Port::Com2);
    fields.address = std::to_string(kMasterNode);
    fields.name = "Modbus master";
    fields.modelIndex = kModbusSlaveModel;
    fields.timing = model::DefaultNodeTiming(kModbusSlaveDriver);
    ORVEK_TRY(editing::AddNode(app_, installation_, *slave, fields));
    ORVEK_TRY(editing::CheckPlcBaudRate(app_, kModbusSlaveDriver, kBaud115200));
    app_.portSettings[1] = {.baudRate = kBaud115200, .parity = 0, .dataBits = 1, .stopBits = 0};
    return {};
  }

  /// The tags of the plant, each added as the tag dialog adds one to the panel's own node.
  Status DefineTags() {
    model::NetworkNode& own = *app_.nodes.FindOwnPanelNode();
    const auto definition = model::ReadPlcDefinition(installation_, own.definitionFile);
    ORVEK_TRY(definition);
    const model::PlcModel* panel = definition->Model(own.modelIndex);
    if (panel == nullptr) return Failure("The panel's own memory is not defined.");
    const struct {
      const char* address;
      const char* name;
    } kTags[] = {
        {kLevel, "Tank level"},
        {kHighLevel, "Pump stop level"},
        {kLowLevel, "Pump start level"},
        {kFillRate, "Filling rate"},
        {kDrainRate, "Draining rate"},
        {kPump, "Pump"},
        {kValve, "Drain valve"},
        {kAutomatic, "Automatic mode"},
        {kAlarmWord, "Tank alarms"},
        {kLevelVeryHigh, "Level very high"},
        {kLevelVeryLow, "Level very low"},
        {kOverflowStop, "Overflow stop"},
        {kCyclePulse, "Plant cycle"},
    };
    for (const auto& [address, name] : kTags) {
      const auto added = AddPanelTag(own, panel->registerTypes, address, name);
      ORVEK_TRY(added);
      tags_[address] = *added;
    }
    return {};
  }

  Result<TagId> AddPanelTag(model::NetworkNode& own, const std::vector<model::RegisterType>& types,
                            std::string_view address, std::string name) {
    const std::string prefix(1, address.front());
    const auto found = model::FindRegisterTypeOfAddress(types, prefix, address);
    if (!found) return Failure("The panel has no register " + std::string(address) + ".");
    const model::RegisterType& type = types[*found];
    const editing::TypedAddress typed{.parts = model::SplitTagAddress(type, address)};
    ORVEK_TRY(editing::CheckTypedAddress(type, typed));
    const bool coil = type.IsCoilType();
    model::Tag tag = model::InitTagRecord(
        coil ? model::DataKind::Coil : model::DataKind::Register,
        static_cast<model::TagAccess>(type.access), model::ComposeTagAddress(type, typed.parts), 0,
        std::move(name), coil ? 0 : static_cast<std::uint8_t>(type.width - '0'), 0, own,
        type.prefix, {});
    return editing::AddTag(app_, own, type, std::move(tag));
  }

  /// The block goes into the global list through the PLC Block dialog's path, so that it runs
  /// every scan.
  Status RunLadderBlock() {
    const ladder::LadderBlockLibrary library(installation_.WorkingFolder() /
                                             ladder::kLibraryFileName);
    const auto task = build::AdoptLadderBlock(app_, library, kTankBlock, "");
    ORVEK_TRY(task);
    app_.List(model::ApplicationList::Global).push_back(*task);
    return {};
  }

  Result<model::Task> TagTask(TagOperation operation, const char* address,
                              std::string_view number = "") {
    return editing::BuildTagOperationTask(app_, operation, tags_.at(address), {}, number, 0);
  }

  /// The plant starts in automatic mode with the valve open, so that the level moves from the
  /// first second.
  Status StartValues() {
    model::TaskList& powerOn = app_.List(model::ApplicationList::PowerOn);
    for (const char* bit : {kAutomatic, kValve}) {
      const auto task = TagTask(TagOperation::BitOn, bit);
      ORVEK_TRY(task);
      powerOn.push_back(*task);
    }
    return {};
  }

  Result<model::Screen*> AddScreen(std::uint16_t number, const char* name, const char* password) {
    editing::ScreenFields fields{
        .number = std::to_string(number), .name = name, .password = password, .description = {}};
    if (model::Screen* existing = app_.screens.FindScreenByNumber(number)) {
      // File New made the first screen already.
      existing->name = name;
      existing->background = kWorkArea;
      return existing;
    }
    const auto checked = editing::CheckScreenFields(app_, fields);
    ORVEK_TRY(checked);
    model::Screen screen = editing::MakeScreen(app_, *checked, fields);
    screen.background = kWorkArea;
    return &app_.screens.InsertScreenSorted(std::move(screen));
  }

  /// The frame that every screen shares: the title with the clock above, the buttons that lead
  /// to the three screens below.
  Status Frame(ScreenBuilder& screen, TankScreen shown, const std::string& title) {
    ORVEK_TRY(screen.Box(kHeader, kFrame, kFrame));
    ORVEK_TRY(screen.Text({16, 12}, title, kTitle));
    ORVEK_TRY(screen.Date({560, 20}, kHeaderInfo));
    ORVEK_TRY(screen.Clock({676, 20}, kHeaderInfo));
    ORVEK_TRY(screen.Box(kFooter, kFrame, kFrame));
    const struct {
      TankScreen screen;
      const char16_t* caption;
    } kPages[] = {{kOverview, u"OVERVIEW"}, {kSettings, u"SETTINGS"}, {kAlarms, u"ALARMS"}};
    int left = 16;
    for (const auto& [number, caption] : kPages) {
      // The button of the screen shown stands out.
      const Rgb face = number == shown ? kWhite : kButtonFace;
      const ButtonLook look{
          .on = caption, .off = caption, .onColour = face, .offColour = face, .ink = kFrame};
      ORVEK_TRY(
          screen.Button({left, 548, left + 159, 591}, look, {model::Task::GoToScreen(number)}));
      left += 176;
    }
    return {};
  }

  Status MakeOverview() {
    const auto screen = AddScreen(kOverview, "Overview", "");
    ORVEK_TRY(screen);
    ScreenBuilder on(app_, **screen, library_);
    ORVEK_TRY(Frame(on, kOverview, "TANK 1   OVERVIEW"));

    // The tank, its scale and its level.
    ORVEK_TRY(on.Box({96, 80, 335, 459}, kWhite, kSteel, 3));
    ORVEK_TRY(on.Bar({100, 84, 331, 455}, tags_.at(kLevel), 0, kFullLevel, kWater, kWhite));
    ORVEK_TRY(on.Text({40, 76}, "100%", kScale));
    ORVEK_TRY(on.Text({48, 262}, "50%", kScale));
    ORVEK_TRY(on.Text({56, 448}, "0%", kScale));
    ORVEK_TRY(on.Text({96, 480}, "LEVEL", kLabel));
    ORVEK_TRY(on.Number({168, 472}, tags_.at(kLevel), 4, 1, kReading));
    ORVEK_TRY(on.Text({300, 472}, "%", {.font = Font::Large, .ink = kBlack, .paper = kWorkArea}));

    // The pump feeds the tank at its top, the valve drains it at its foot.
    ORVEK_TRY(on.Box({336, 124, 391, 131}, kSteel, kSteel));
    ORVEK_TRY(on.Lamp(
        {392, 80, 471, 175},
        {.label = u"PUMP", .onColour = kRunning, .offColour = kIdle, .labelPaper = kWorkArea},
        tags_.at(kPump)));
    ORVEK_TRY(on.Box({472, 124, 487, 131}, kSteel, kSteel));
    ORVEK_TRY(on.Box({336, 408, 391, 415}, kSteel, kSteel));
    ORVEK_TRY(on.Box({472, 408, 487, 415}, kSteel, kSteel));
    ORVEK_TRY(on.Lamp(
        {392, 364, 471, 459},
        {.label = u"VALVE", .onColour = kRunning, .offColour = kIdle, .labelPaper = kWorkArea},
        tags_.at(kValve)));

    // The operator's controls and the state of the plant.
    ORVEK_TRY(on.Box({496, 72, 783, 523}, kWorkArea, kSteel, 1));
    ORVEK_TRY(on.Text({512, 84}, "CONTROL", kHeading));
    ORVEK_TRY(Toggle(on, {512, 112, 631, 187}, u"MODE", u"AUTO", u"MANUAL", kAutomatic));
    ORVEK_TRY(Toggle(on, {648, 112, 767, 187}, u"PUMP", u"ON", u"OFF", kPump));
    ORVEK_TRY(Toggle(on, {512, 200, 631, 275}, u"VALVE", u"OPEN", u"SHUT", kValve));
    ORVEK_TRY(on.Text({512, 300}, "STATUS", kHeading));
    ORVEK_TRY(StatusLamp(on, {512, 328, 591, 423}, u"HIGH", kLevelVeryHigh));
    ORVEK_TRY(StatusLamp(on, {600, 328, 679, 423}, u"LOW", kLevelVeryLow));
    ORVEK_TRY(StatusLamp(on, {688, 328, 767, 423}, u"FULL", kOverflowStop));
    ORVEK_TRY(on.Text({512, 440}, "In AUTO the pump keeps", kLabel));
    ORVEK_TRY(on.Text({512, 460}, "the level between its", kLabel));
    return on.Text({512, 480}, "start and stop levels.", kLabel);
  }

  /// A button that turns a bit on and off, and shows which it is.
  Status Toggle(ScreenBuilder& on, const Rect& rect, const char16_t* label, const char16_t* onText,
                const char16_t* offText, const char* bit) {
    const auto toggle = TagTask(TagOperation::Toggle, bit);
    ORVEK_TRY(toggle);
    return on.Button(rect,
                     {.label = label,
                      .on = onText,
                      .off = offText,
                      .onColour = kRunning,
                      .offColour = kIdle,
                      .labelPaper = kWorkArea},
                     {*toggle}, tags_.at(bit));
  }

  Status StatusLamp(ScreenBuilder& on, const Rect& rect, const char16_t* label, const char* bit) {
    return on.Lamp(
        rect, {.label = label, .onColour = kAlarmRed, .offColour = kIdle, .labelPaper = kWorkArea},
        tags_.at(bit));
  }

  Status MakeSettings() {
    const auto screen = AddScreen(kSettings, "Settings", std::to_string(kSettingsPassword).c_str());
    ORVEK_TRY(screen);
    ScreenBuilder on(app_, **screen, library_);
    ORVEK_TRY(Frame(on, kSettings, "TANK 1   SETTINGS"));
    // No filled shape lies under the entries: the panel draws its entries first.
    ORVEK_TRY(on.Text({136, 104}, "LEVEL CONTROL", kHeading));
    // In tenths, as the level: the last digit typed is the one after the point.
    const struct {
      const char* label;
      const char* tag;
      int minimum;
      int maximum;
      const char* unit;
    } kRows[] = {
        {"Pump stop level", kHighLevel, kStopLevelLowest, kFullLevel, "%"},
        {"Pump start level", kLowLevel, 0, kStopLevelLowest - 1, "%"},
        {"Filling rate", kFillRate, 0, kHighestRate, "% per second"},
        {"Draining rate", kDrainRate, 0, kHighestRate, "% per second"},
    };
    int top = 160;
    for (const auto& row : kRows) {
      ORVEK_TRY(on.Text({136, top + 8}, row.label, kLabel));
      ORVEK_TRY(on.Entry({400, top}, tags_.at(row.tag), 4, 1, row.minimum, row.maximum, kSetting));
      ORVEK_TRY(on.Text({488, top + 8}, row.unit, kLabel));
      top += 56;
    }
    ORVEK_TRY(on.Text({136, 400}, "Touch a value to change it.", kLabel));
    (*screen)->SetDataEntryLayers();
    ORVEK_TRY(MoveKeypadPopup({640, 120}));
    return TypeLevelsOnKeypad();
  }

  /// The keypad that the settings open types values as the level is kept: unsigned, in tenths of
  /// a percent with one digit after the point, up to full.
  Status TypeLevelsOnKeypad() {
    model::Screen* popup = app_.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
    if (popup == nullptr) return Failure("File New made no numeric keypad.");
    for (const auto& object : popup->objects) {
      if (auto* keypad = dynamic_cast<objects::KeypadObject*>(object.get())) {
        keypad->settings.dataType = 'U';
        keypad->settings.displayFormat = u"41";
        keypad->settings.lowLimit = 0;
        keypad->settings.highLimit = kFullLevel;
        return {};
      }
    }
    return Failure("File New made no numeric keypad.");
  }

  /// The numeric keypad that the entries open comes up beside them, not over the title: its
  /// popup and what stands on it move, as when the engineer drags them in the editor.
  Status MoveKeypadPopup(raster::Point to) {
    model::Screen* keypad = app_.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
    if (keypad == nullptr) return Failure("File New made no numeric keypad.");
    const int dx = to.x - keypad->popupArea.left;
    const int dy = to.y - keypad->popupArea.top;
    keypad->popupArea = keypad->popupArea.Moved(dx, dy);
    for (const auto& object : keypad->objects) {
      editing::StoreEditRectIntoObject(*object, object->rect.Moved(dx, dy));
    }
    return {};
  }

  Status MakeAlarmScreen() {
    const auto screen = AddScreen(kAlarms, "Alarms", "");
    ORVEK_TRY(screen);
    ScreenBuilder on(app_, **screen, library_);
    ORVEK_TRY(Frame(on, kAlarms, "TANK 1   ALARMS"));
    ORVEK_TRY(on.Button({616, 548, 783, 591},
                        {.on = u"ACKNOWLEDGE",
                         .off = u"ACKNOWLEDGE",
                         .onColour = kButtonFace,
                         .offColour = kButtonFace,
                         .ink = kFrame},
                        {model::Task::Key(formats::KeyFunction::AcknowledgeAllAlarms)}));
    return on.AlarmList(
        {24, 96, 775, 523},
        {.font = Font::Medium, .ink = kBlack, .paper = kWhite, .border = formats::Border::Single},
        kHeading);
  }

  /// The alarms of the alarm dialog: one group, raised by the bits of the alarm word.
  Status DefineAlarms() {
    model::AlarmTable working = app_.alarms.value_or(model::AlarmTable::For(app_.productId));
    const int group = editing::GroupOfAlarm(kFirstAlarmCoil);
    const char* kTexts[] = {"Tank level very high", "Tank level very low",
                            "Tank full: pump stopped"};
    int number = kFirstAlarmCoil;
    for (const char* text : kTexts) {
      ORVEK_TRY(editing::AcceptAlarm(working, group, number++, text, tags_.at(kAlarmWord),
                                     editing::kAlarmHistory));
    }
    editing::StoreAlarms(app_, working);
    return {};
  }

  const os::Installation& installation_;
  os::Prompts& prompts_;
  model::Application app_;
  pictures::PictureLibrary library_;
  appfile::PanelObjectRecords records_;
  std::map<std::string_view, TagId> tags_;
};

}  // namespace

Result<model::Application> MakeTankProject(const os::Installation& installation,
                                           os::Prompts& prompts, const os::DateTime& now) {
  return TankProject(installation, prompts, now).Make();
}

}  // namespace orvek::samples

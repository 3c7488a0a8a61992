#include "studio/appfile/upgrades.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "formats/screen_record.h"
#include "studio/appfile/older_pictures.h"
#include "studio/fblocks/analog_section.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/text_kinds.h"

namespace orvek::appfile {

namespace {

using formats::ObjectTypeCode;
using formats::Port;

constexpr std::string_view kUpgrading = "Upgrading application, please wait...";

const os::Notice kOlderVersionNotice{
    "This application was developed in an older version of Orvek software.\nBefore downloading "
    "the updated application, please do the following:\n1. Erase the existing firmware in the "
    "unit. (See the user's manual for instructions)\n2. Download the application.\n3. Download "
    "firmware.",
    "Information"};
const os::Notice kLadderNotice{
    "Ladder blocks with this application needs to be save/compile before downloading to unit.",
    "Information"};

/// The protocols whose nodes kept their address in special value 1.
constexpr std::array<std::uint8_t, 5> kAddressInOption = {2, 26, 29, 39, 131};

/// A family's base model, the code by which the analog configuration knows the family, and its
/// variants' ids: the first and the number of them.
struct BaseModel {
  model::ProductId base;
  int family;
  model::ProductId firstVariant;
  int variants;
};
constexpr BaseModel kBaseModels[] = {
    {501, 10, 821, 3},  {505, 50, 881, 8},  {508, 5, 801, 4},   {509, 140, 901, 8},
    {512, 230, 601, 5}, {513, 285, 641, 4}, {521, 545, 681, 4},
};

const BaseModel* FindBaseModel(model::ProductId id) {
  const auto* found = std::find_if(std::begin(kBaseModels), std::end(kBaseModels),
                                   [id](const BaseModel& each) { return each.base == id; });
  return found == std::end(kBaseModels) ? nullptr : found;
}

/// The register type of a Modbus address text, by its first character; 0 for none.
std::uint8_t ModbusRegisterType(char first) {
  switch (first) {
    case '0':
      return 1;
    case '1':
      return 2;
    case '3':
      return 3;
    case '4':
      return 4;
    default:
      return 0;
  }
}

/// The first register of a Modbus address text: the text with its first character made '0'.
std::uint16_t ModbusFirstAddress(const std::string& address) {
  unsigned value = 0;
  if (address.size() > 1) {
    std::from_chars(address.data() + 1, address.data() + address.size(), value);
  }
  return static_cast<std::uint16_t>(value);
}

/// The models whose objects draw from the picture library.
bool HasPictures(model::ProductId id) {
  return model::IsLargeScreenModel(id) || HasOlderPictureSection(id);
}

}  // namespace

model::ProductId VariantProductId(model::ProductId base, int variant) {
  const BaseModel* model = FindBaseModel(base);
  if (model == nullptr || variant < 1 || variant > model->variants) return base;
  return static_cast<model::ProductId>(model->firstVariant + variant - 1);
}

void MoveNodeAddressFromOption(model::Application& app) {
  bool moved = false;
  for (const Port port : {Port::Com1, Port::Com2}) {
    model::NetworkNode* node = app.nodes.FindPlcNodeOnPort(port);
    if (node == nullptr || node->special[0] == 0 ||
        std::find(kAddressInOption.begin(), kAddressInOption.end(), node->protocol) ==
            kAddressInOption.end()) {
      continue;
    }
    // These protocols allow more nodes on the port: where another node already has that
    // address, the node keeps its own, as two nodes of one address would not reopen.
    const model::NetworkNode* other = app.nodes.FindNodeByAddress(node->special[0], port, true);
    if (other != nullptr && other != node) continue;
    node->address = node->special[0];
    moved = true;
  }
  if (!moved) return;
  app.nodes.SortNodesByAddress();
  app.tags.SortTagList(app.nodes);
}

void DeriveModbusFirstAddress(model::Application& app) {
  // A node without tags keeps what the one before it found.
  std::uint8_t registerType = 0;
  std::uint16_t address = 0;
  for (const Port port : {Port::Com1, Port::Com2}) {
    for (model::NetworkNode& node : app.nodes) {
      if (node.port != port || node.protocol != formats::kPlcModbusRtuMaster) continue;
      const auto first = std::find_if(app.tags.begin(), app.tags.end(), [&](const model::Tag& tag) {
        return tag.node == node.id && !tag.address.empty();
      });
      if (first != app.tags.end()) {
        registerType = ModbusRegisterType(first->address.front());
        address = ModbusFirstAddress(first->address);
      }
      node.type = formats::NodeType::PlcWithSpecialData;
      node.special = {registerType, static_cast<std::uint8_t>(address & 0xFF),
                      static_cast<std::uint8_t>(address >> 8)};
    }
  }
}

void AddLanguageSupport(model::Application& app, const std::string& keyboardLanguage) {
  app.unit.languageCount = 1;
  model::InitLanguageTable(app.unit, keyboardLanguage);
  app.languageFlags = {};
  app.languageFlags[0] = 1;
}

void ConvertPictureFormats(model::Application& app, const ImageServices& services) {
  if (HasPictures(app.productId)) {
    // Each kind reloads what it keeps in the older form: a bitmap its picture, the bit buttons
    // and lamps their state pictures, and the word buttons and lamps, once they are drawn here,
    // the pictures of their states.
    const pictures::PictureLibrary library(services.installation.WorkingFolder(),
                                           objects::LibraryKindOf(app.productId));
    for (model::Screen& screen : app.screens) {
      for (auto& object : screen.objects) {
        if (objects::PanelObject* panel = objects::AsPanelObject(*object)) {
          panel->ReloadPictureCopies(library);
        }
      }
    }
  }
  if (!model::IsTouchScreenModel(app.productId) && !app.screens.HasPasswordScreenZero()) {
    objects::CreatePasswordScreenZero(app, objects::ObjectEditBuffer{});
  }
  if (const BaseModel* base = FindBaseModel(app.productId)) {
    if (const std::optional<AnalogVariant> chosen = services.askAnalogVariant(base->family)) {
      app.productId = VariantProductId(app.productId, chosen->variant);
      fblocks::SetDefaultAnalogChannels(app.functionBlocks.analog, app.productId, chosen->inputs,
                                        chosen->outputs, chosen->variant);
    }
  }
  for (model::NetworkNode& node : app.nodes) {
    if (node.IsPlc()) node.timing = model::NodeTiming{};
  }
}

void UpgradeToRevision10(model::Application& app) {
  // The record sizes of the bars, meters, trends and the other objects whose records grew are
  // not kept here: every write measures the records it writes.
  for (model::Screen& screen : app.screens) {
    for (auto& object : screen.objects) {
      // The popup register entries of the same class kept their decimals as they were.
      const ObjectTypeCode kind = object->Kind();
      if (kind != ObjectTypeCode::RegisterEntry && kind != ObjectTypeCode::RegisterDisplay) {
        continue;
      }
      if (auto* shown = dynamic_cast<objects::RegisterObject*>(object.get())) {
        shown->UpgradeFloatFormat();
      }
    }
  }
  // The logger's twelve further tags were named by their numbers in the tag list. Here every tag
  // link is the tag's identity, which the reader resolved from the file's references; the logger
  // section is measured when it is written.
  //
  // The 800x600 models keep their settings as read: which of their records earlier versions
  // reset here is not known, and resetting another would lose the user's settings.
  //
  // The system tags that the file's set lacks are made by the reader after the upgrades, for
  // files of every revision; it sorts the tag list then.
}

void UpgradeAfterRead(model::Application& app, std::uint8_t fileRevision,
                      const ImageServices& services) {
  if (!model::IsEV3OrLaterModel(app.productId) || fileRevision >= formats::kFileRevision) return;
  // The counter section of an earlier layout is brought to today's by its reader. A meter that
  // shows its caption is stored with the caption inside its rectangle in files of every revision
  // from 8: taking it out again is for the meter's own record reader, as its writer puts it in.
  // The screen heads of the files before 5 and the touch keys that their data entries lacked
  // are today's forms once read: every length is measured when the next file is written.
  if (fileRevision < formats::kFirstRevisionWithCurrentRecords) {
    services.status(kUpgrading);
    MoveNodeAddressFromOption(app);
    DeriveModbusFirstAddress(app);
    AddLanguageSupport(app, services.keyboardLanguage);
    services.status("");
    services.prompts.Notify(kOlderVersionNotice);
  }
  if (fileRevision < formats::kFirstRevisionWithPictureFormats) {
    services.status(kUpgrading);
    ConvertPictureFormats(app, services);
    services.status("");
  }
  if (fileRevision < formats::kFirstRevisionWithCurrentRecords && HasPictures(app.productId)) {
    // Their pictures, in the one language now. A library that cannot take them leaves the old
    // ones: every write renders them again first, and says so when it cannot.
    pictures::PictureLibrary library(services.installation.WorkingFolder(),
                                     objects::LibraryKindOf(app.productId));
    (void)objects::UpgradeApplicationObjects(app, library, services.status);
  }
  UpgradeToRevision10(app);
  app.unit.fileRevision = formats::kFileRevision;
  if (model::AnyTaskListHasExecutePLCBlockTask(app)) services.prompts.Notify(kLadderNotice);
}

void StripTouchData(model::Application& app) {
  std::vector<model::ScreenId> builtIn;
  for (const model::Screen& screen : app.screens) {
    if (screen.number >= formats::kLoginScreen && screen.number < formats::kLastPopupScreen) {
      builtIn.push_back(screen.id);
    }
  }
  for (const model::ScreenId id : builtIn) app.screens.Erase(id);
  for (model::Screen& screen : app.screens) {
    std::erase_if(screen.objects, [](const std::unique_ptr<model::ScreenObject>& object) {
      switch (object->Kind()) {
        case ObjectTypeCode::PasswordKeypad:
        case ObjectTypeCode::TextKeypad:
        case ObjectTypeCode::BitButton:
        case ObjectTypeCode::WordButton:
        case ObjectTypeCode::Keypad:
          return true;
        default:
          return false;
      }
    });
    // The data entries, lamps and meters that stay keep no key data of their own: the writer
    // gives their touch keys on touch models only, and measures every length it writes.
    if (screen.number == formats::kPasswordScreen) screen.keys.clear();
  }
}

}  // namespace orvek::appfile

#include "studio/appfile/password_screen.h"

#include "formats/application_header.h"
#include "platform/os/files.h"
#include "studio/appfile/image_context.h"
#include "studio/appfile/screen_section.h"
#include "studio/model/system_tags.h"
#include "studio/model/tag_lists.h"
#include "studio/model/tag_numbering.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/text_kinds.h"

namespace orvek::appfile {
namespace {

using formats::ObjectTypeCode;

/// The 800 x 600 model that the template is made for; the others of its class read it alike.
constexpr model::ProductId kTemplateModel = 523;
constexpr std::uint32_t kPanelGrey = 0xF0F0F0;

template <typename Kind>
Kind& Add(model::Screen& screen, std::unique_ptr<Kind> object, raster::Rect rect) {
  object->rect = rect;
  object->background = kPanelGrey;
  object->foreground = 0x000000;
  return static_cast<Kind&>(screen.InsertObjectIntoScreen(std::move(object)));
}

void AddText(model::Screen& screen, std::string text, raster::Point at, std::uint8_t font) {
  auto object = std::make_unique<objects::TextObject>();
  const raster::Size cell = font == 1 ? raster::Size{12, 15} : raster::Size{6, 8};
  const int width = cell.width * static_cast<int>(text.size());
  object->text = std::move(text);
  object->font = font;
  Add(screen, std::move(object), {at.x, at.y, at.x + width - 1, at.y + cell.height - 1});
}

void AddEntry(model::Application& app, model::Screen& screen, std::string_view address,
              raster::Rect rect, bool hidden) {
  auto entry = std::make_unique<objects::RegisterObject>(ObjectTypeCode::RegisterEntry);
  entry->font = 1;
  entry->background = 0xFFFFFF;
  entry->border = formats::Border::Single;
  entry->format = {'5', '0'};
  entry->hideData = hidden;
  entry->leadingZerosBlank = true;
  if (const model::Tag* tag = model::FindPanelTagByAddress(app, address)) entry->valueTag = tag->id;
  auto& placed = Add(screen, std::move(entry), rect);
  placed.background = 0xFFFFFF;
}

/// The positions by which the template's records name the application's own tags and blocks:
/// both have the panel's system registers of their model in the same places.
void TakePositions(const model::Application& app, ReadContext& context) {
  const model::TagNumbering numbering(app);
  for (const model::Tag& tag : app.tags) {
    const model::NetworkNode* node = app.GetTagNode(tag);
    const std::optional<model::TagPosition> position = numbering.PositionOf(tag.id);
    if (node == nullptr || !position) continue;
    context.tags[{node->port, node->address, position->block, position->tag}] = tag.id;
  }
  for (const model::NetworkNode& node : app.nodes) {
    for (const model::PlcBlock& block : node.blocks) {
      if (const auto number = numbering.NumberOf(block.id)) {
        context.blocks[{node.port, node.address, *number}] = block.id;
      }
    }
  }
}

}  // namespace

model::Application MakePasswordScreenTemplate() {
  model::Application app =
      model::NewApplication(kTemplateModel, formats::Orientation::Horizontal, {}, "");
  model::Screen first;
  first.number = 1;
  first.name = "Template";
  first.background = kPanelGrey;
  app.screens.InsertScreenSorted(std::move(first));

  model::Screen login;
  login.number = formats::kLoginScreen;
  login.name = "Password screen";
  login.background = kPanelGrey;
  model::Screen& screen = app.screens.InsertScreenSorted(std::move(login));
  AddText(screen, "Screen saver", {328, 140}, 1);
  AddText(screen, "User name", {220, 230}, 1);
  AddEntry(app, screen, "S0117", {400, 226, 579, 248}, false);
  AddText(screen, "Password", {220, 290}, 1);
  AddEntry(app, screen, "S0125", {400, 286, 579, 308}, true);
  auto answer = std::make_unique<objects::RegisterTextObject>();
  answer->font = 1;
  answer->Insert({.low = 1, .high = 1, .text = "Wrong user name or password"});
  answer->Insert({.low = 2, .high = 2, .text = "Accepted"});
  if (const model::Tag* tag = model::FindPanelTagByAddress(app, "S0116")) {
    answer->valueTag = tag->id;
  }
  Add(screen, std::move(answer), {220, 360, 220 + 27 * 12 - 1, 374});
  return app;
}

Status ImportPasswordScreenData(model::Application& app, const ImageServices& services,
                                pictures::PictureLibrary& library) {
  if (app.screens.FindScreenByNumber(formats::kLoginScreen) != nullptr) return {};
  const Generation generation = Generation::Of(app.productId);
  if (!generation.ev3) return {};
  const Result<Bytes> file =
      os::ReadFile(services.installation.WorkingFolder() / std::string(kPasswordTemplateFile));
  if (!file || file->size() < sizeof(formats::ApplicationHeader)) return {};
  const auto& header = formats::RecordAt<formats::ApplicationHeader>(file->data());
  const std::size_t offset = header.SectionOffset(formats::Section::Screens);
  const std::size_t length = header.SectionLength(formats::Section::Screens);
  if (offset > file->size() || length > file->size() - offset) return {};

  model::Application scratch = model::ConstructApplication(app.productId, app.orientation, {}, "");
  scratch.screens.clear();
  ReadContext context{.app = scratch,
                      .generation = generation,
                      .revision = header.unit.fileRevision,
                      .installation = services.installation,
                      .objects = services.objects,
                      .prompts = services.prompts};
  TakePositions(app, context);
  ByteReader in(ByteView(*file).subspan(offset, length));
  // The first screen is passed over; the second is the one.
  if (!ReadNextScreen(context, in)) return {};
  scratch.screens.clear();
  if (!ReadNextScreen(context, in) || scratch.screens.size() != 1 ||
      scratch.screens.front().number != formats::kLoginScreen) {
    return {};
  }
  model::Screen screen = std::move(scratch.screens.front());
  screen.name = "Password screen";
  model::Screen& added = app.screens.InsertScreenSorted(std::move(screen));
  return objects::RebindPasswordScreenTags(app, added, library);
}

}  // namespace orvek::appfile

/*
 * Builds a small project for firmware tests: a one-screen application and a ladder block, joined
 * by tasks in the application's lists. The block is drawn, compiled and saved to the
 * installation's library, and the application refers to it only by name. The screen is drawn
 * through a builder, in character cells or in pixels depending on the product's display. Each step
 * returns a status, and the first failure ends the whole build.
 */
#include "tests/firmware/h/support/unit_sample.h"

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "ladder/compiler/compiler.h"
#include "raster/cell_surface.h"
#include "samples/tank/screen_builder.h"
#include "studio/model/product.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "tests/studio/model/fixtures.h"

namespace orvek::firmware::test {
namespace {

/// A rectangle filled with a hatch code, black on white.
Status PlaceHatchedBox(samples::ScreenBuilder& builder, const raster::Rect& rect,
                       std::uint8_t hatch) {
  objects::ObjectEditBuffer buffer;
  buffer.rect = rect;
  buffer.fillColour = 0xFFFFFF;
  buffer.lineColour = 0x000000;
  buffer.shapeStyle = 1;
  buffer.hatchPattern = hatch;
  buffer.hatchColour = 0x000000;
  return builder.Place(model::ObjectTypeCode::Rectangle, buffer);
}

/// A text on a character display, a cell of the editor's layout a character from the cell given.
Status PlaceCellText(samples::ScreenBuilder& builder, int column, int line,
                     const std::string& text) {
  objects::ObjectEditBuffer buffer;
  const raster::Size cell = raster::kTextDisplayCell;
  buffer.rect = raster::Rect::At({column * cell.width, line * cell.height},
                                 {cell.width * static_cast<int>(text.size()), cell.height});
  buffer.textForeColour = 0x000000;
  buffer.textBackColour = 0xFFFFFF;
  buffer.staticText = text;
  return builder.Place(model::ObjectTypeCode::Text, buffer);
}

}  // namespace

Status AddSampleScreen(model::Application& app, const os::Installation& home) {
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  model::Screen screen;
  screen.number = 1;
  screen.name = "Sample";
  // The builder works on `app` and on the local `screen`, so everything has to be placed before
  // the screen is moved into the application below.
  samples::ScreenBuilder builder(app, screen, library);
  using samples::Font;
  const samples::TextLook small{.font = Font::Small, .ink = 0x000000, .paper = 0xFFFFFF};
  const samples::TextLook medium{.font = Font::Medium, .ink = 0x000000, .paper = 0xFFFFFF};
  // The comparison relies on the order of the enumerators: every class up to and including
  // Text4x20 takes the character layout, and later ones take the pixel layout.
  if (model::GetDisplayClass(app.productId) <= model::DisplayClass::Text4x20) {
    ORVEK_TRY(PlaceCellText(builder, 0, 0, "TANK 1"));
    ORVEK_TRY(PlaceCellText(builder, 2, 1, "PUMP"));
  } else {
    ORVEK_TRY(builder.Text({2, 2}, "TANK 1", small));
    ORVEK_TRY(builder.Text({2, 12}, "PUMP", medium));
    ORVEK_TRY(builder.Box({2, 30, 29, 45}, 0x000000, 0x000000));
    ORVEK_TRY(PlaceHatchedBox(builder, {33, 30, 60, 45}, 5));
  }
  // The task names the screen by number, so the 1 here must stay equal to `screen.number`. A
  // placement that fails returns earlier, leaving neither the task nor the screen in the project.
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  app.screens.InsertScreenSorted(std::move(screen));
  return {};
}

Status StoreSampleBlock(const os::Installation& home, const std::string& name) {
  // A contact that drives an output, stored as the ladder editor stores it.
  ladder::LadderBlockStore block;
  block.PutElement(ladder::Code::NormallyOpen, 1, 0);
  block.EditCell(1, 0).operand = "X0003";
  // Row 0 needs links only from column 2, because the contact already fills column 1. Row 1 is
  // linked from column 1, so that both rows reach the output column without a gap.
  for (int column = 1; column < ladder::kOutputColumn; ++column) {
    if (column > 1) block.PutElement(ladder::Code::HorizontalLink, column, 0);
    block.PutElement(ladder::Code::HorizontalLink, column, 1);
  }
  block.PutElement(ladder::Code::Output, ladder::kOutputColumn, 0);
  block.EditCell(ladder::kOutputColumn, 0).operand = "Y0001";
  block.PutElement(ladder::Code::End, ladder::kOutputColumn, 1);
  // Compiling comes before any write to the library, so a block that fails to compile leaves the
  // library as it was.
  const ladder::CompiledBlock compiled = ladder::CompileLadderBlock(
      block, ladder::StandardRangeProfile(ladder::ProfileProduct::Family760));
  if (!compiled.report.CompileSucceeded()) return Failure("The sample's block does not compile.");
  ladder::LadderLibraryEntry entry{.name = name};
  // The entry carries both forms of the block: the drawn cells as a block file and the code
  // compiled from them. A change to the cells has to come before both are made, or the two would
  // disagree.
  entry.block.blockFile = ladder::WriteBlockFile(block);
  entry.block.capture.code = compiled.code;
  if (!ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
           .SaveBlockToLibrary(entry)) {
    return Failure("The sample's block can not be stored.");
  }
  return {};
}

Result<model::Application> MakeUnitSample(const os::Installation& home, model::ProductId id,
                                          formats::Orientation orientation, bool plc) {
  // The name "Count" is the only tie between the stored block and the task that runs it, so it
  // must match the task's text below.
  ORVEK_TRY(StoreSampleBlock(home, "Count"));
  model::Application app = model::NewApplication(id, orientation, {2026, 12, 29, 9, 0, 0}, "");
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Count"});
  ORVEK_TRY(AddSampleScreen(app, home));
  if (plc) {
    model::sample::AddPlcNode(app, model::Port::Com1, 1, formats::kPlcModbusRtuMaster, "Pump");
    // Port functions are indexed from zero, so entry 0 belongs to port 1, the port that the node
    // was added to. Without `plc`, the port keeps what the new application gave it.
    app.unit.portFunctions[0] = formats::PortFunction::Plc;
  }
  return app;
}

}  // namespace orvek::firmware::test

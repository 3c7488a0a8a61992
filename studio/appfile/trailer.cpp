/*
 * Writes and reads the block of the application file that holds the project's texts, key legends,
 * panel fonts, touch grid and ladder blocks. It stores no counts: names follow the order of the
 * nodes, blocks, tags and screens, so those have to be in the project before the trailer is read.
 * `WriteApplicationTrailer` and `ReadApplicationTrailer` walk the same sequence, and a field added
 * to one must go to the same place in the other. When the marker is absent, `AssignDefaultNames`
 * supplies names instead.
 */
#include "studio/appfile/trailer.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/appfile/project_ladder.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/panel_fonts.h"

namespace orvek::appfile {

using Need = FieldLimits::Need;

namespace {

// Takes in the full stored text before cutting it, so the reader stands at the next field either
// way. With a capacity of 10, a stored text of 12 uses up 13 bytes and gives 10 characters.
std::string ReadText(ByteReader& in, std::size_t capacity) {
  std::string text = in.Text(in.U8());
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

// Stands in for a stored width or height of 0.
constexpr std::uint8_t kDefaultGridCell = 40;
/// The names that an upload gives the PLC nodes of ports 1 to 3, counted on each port.
constexpr const char* kPortNodeNames[] = {"Com1 : Node%u", "Com2 : Node%u", "Com3 : Node%u"};
/// A current application has at most nine languages; ten mark a file of an older version.
constexpr int kOlderLanguageCount = 10;
/// The longest block name and register prefix that the trailer holds.
constexpr std::size_t kMaxBlockNameLength = 10;

void Text(WriteContext& context, std::string_view text, ByteWriter& out) {
  out.U8(context.limits.Byte(text.size(), Need::File, "The characters of a name in the project"));
  // 255 is the most that the length byte before it can count.
  out.Text(text.substr(0, 255));
}

/// Models whose fonts travel in the trailer rather than with the download.
bool FontsInTrailer(const model::Application& app) {
  // Asked on both writing and reading, with nothing in the trailer to tell whether fonts follow.
  // The product and `downloadFont` must therefore be known before the trailer is read.
  if (app.unit.downloadFont) return false;
  const model::ProductId id = app.productId;
  // Text models of EV3 or later are ruled out first, as the last test would let them in.
  if (model::IsEV3OrLaterModel(id) && model::IsTextModel(id)) return false;
  return model::IsLargeScreenModel(id) || model::IsEV3OrLaterModel(id);
}

/// The glyphs of the panel fonts, where the trailer carries them.
Status WritePanelFontsToImage(const WriteContext& context, const os::Installation& installation,
                              ByteWriter& out) {
  if (!FontsInTrailer(context.app)) return {};
  const Path folder = installation.WorkingFolder();
  return context.generation.ev3 ? pictures::WriteFourFontsToApplication(folder, out)
                                : pictures::WriteThreeFontsToApplication(folder, out);
}

/// Rebuilds the font files of the working folder from the glyphs that the trailer carries. A 5x7
/// font without a glyph drawn is of no use: the templates take its place.
Status ReinstallPanelFonts(const ReadContext& context, ByteReader& in) {
  if (!FontsInTrailer(context.app)) return {};
  const Path folder = context.installation.WorkingFolder();
  ORVEK_TRY(context.generation.ev3 ? pictures::RestoreFourFontFiles(folder, in)
                                   : pictures::RestoreThreeFontFiles(folder, in));
  // A failure to put the templates in place is ignored on purpose and does not stop the project
  // from opening.
  if (!pictures::PanelFontHasGlyphs(folder)) (void)pictures::RestoreDefaultPanelFonts(folder);
  return {};
}

/// The legends of the global keys: key code, kind and the texts of that kind.
void WriteKeyLegends(WriteContext& context, ByteWriter& out) {
  for (const model::KeyTaskLists& key : context.app.globalKeys) {
    const model::KeyLegend& legend = key.legend;
    // Keys with another kind of legend get no record, which is why each record names its key.
    if (legend.kind != model::KeyLegend::Kind::Text &&
        legend.kind != model::KeyLegend::Kind::Picture) {
      continue;
    }
    out.U8(context.limits.Byte(key.keyCode, Need::File, "The key code of a key with a legend"));
    out.U8(static_cast<std::uint8_t>(legend.kind));
    if (legend.kind == model::KeyLegend::Kind::Text) {
      Text(context, legend.firstLine, out);
      Text(context, legend.secondLine, out);
    } else {
      Text(context, legend.pictureFile, out);
    }
  }
}

/// The legend records end at the first whose kind is neither, or whose key the project lacks.
void ReadKeyLegends(model::Application& app, ByteReader& in) {
  // A project without global keys has no legend records, so nothing is read for it.
  while (in.Ok() && !app.globalKeys.empty()) {
    // Kept so that the bytes which turn out to be no legend can be given back to whatever is read
    // next.
    const ByteReader before = in;
    const std::uint8_t code = in.U8();
    const auto kind = static_cast<model::KeyLegend::Kind>(in.U8());
    // The legend goes onto a key that is already in the project; none is created here.
    model::KeyTaskLists* key = model::FindKeyTaskListsByKey(app.globalKeys, code);
    if (!in.Ok() || key == nullptr ||
        (kind != model::KeyLegend::Kind::Text && kind != model::KeyLegend::Kind::Picture)) {
      in = before;
      return;
    }
    model::KeyLegend legend{.kind = kind};
    if (kind == model::KeyLegend::Kind::Text) {
      legend.firstLine = ReadText(in, model::KeyLegend::kMaxLineLength);
      legend.secondLine = ReadText(in, model::KeyLegend::kMaxLineLength);
    } else {
      legend.pictureFile = ReadText(in, model::KeyLegend::kMaxPictureFileLength);
    }
    key->legend = std::move(legend);
  }
}

}  // namespace

Status WriteApplicationTrailer(WriteContext& context, const os::Installation& installation,
                               TouchGrid grid, ByteWriter& out) {
  const model::Application& app = context.app;
  out.Put(kTrailerMarker);
  const os::DateTime& date = app.lastEdited;
  out.U16(static_cast<std::uint16_t>(date.year));
  for (const int part : {date.month, date.day, date.hour, date.minute, date.second}) {
    out.U8(static_cast<std::uint8_t>(part));
  }
  Text(context, app.title, out);
  Text(context, app.author, out);
  // The description has a length of two bytes, unlike the names, which have one.
  out.U16(
      context.limits.Word(app.description.size(), Need::File, "The characters of the description"));
  out.Text(app.description);
  for (const model::NetworkNode& node : app.nodes) {
    Text(context, node.name, out);
    for (const model::PlcBlock& block : node.blocks) {
      Text(context, block.registerPrefix, out);
      Text(context, block.name, out);
    }
  }
  for (const model::Tag& tag : app.tags) {
    Text(context, tag.registerPrefix, out);
    // Cut to the length that the reader keeps.
    Text(context, std::string_view(tag.name).substr(0, model::kMaxTagNameLength), out);
  }
  for (const model::Screen& screen : app.screens) {
    Text(context, screen.name, out);
    Text(context, screen.description, out);
  }
  WriteKeyLegends(context, out);
  // Puts out nothing at all for models without fonts in the trailer; the grid then follows the
  // legends directly.
  ORVEK_TRY(WritePanelFontsToImage(context, installation, out));
  out.U8(grid.width);
  out.U8(grid.height);
  const ladder::LadderBlockLibrary library(installation.WorkingFolder() / ladder::kLibraryFileName);
  return WriteProjectLadderBlocks(app, library, out);
}

Result<TrailerFound> ReadApplicationTrailer(ReadContext& context, ByteReader& in, TouchGrid& grid) {
  model::Application& app = context.app;
  const ByteView marker = in.Take(sizeof kTrailerMarker);
  // Input too short for the marker is treated like a missing marker: the result is `No`, not an
  // error.
  if (!in.Ok() || !std::equal(marker.begin(), marker.end(), std::begin(kTrailerMarker))) {
    // The panel part has no names: the project gets those an upload gets, or no tag could be
    // saved again.
    AssignDefaultNames(app, grid);
    return TrailerFound::No;
  }
  os::DateTime& date = app.lastEdited;
  date.year = in.U16();
  for (int* part : {&date.month, &date.day, &date.hour, &date.minute, &date.second}) {
    *part = in.U8();
  }
  // The stored lengths are kept for the check below, which needs them as they stood in the file.
  const std::size_t titleLength = in.U8();
  app.title = in.Text(titleLength);
  const std::size_t authorLength = in.U8();
  app.author = in.Text(authorLength);
  const std::size_t descriptionLength = in.U16();
  app.description = in.Text(descriptionLength);
  // One character more than a field holds is tolerated, and cut.
  if (titleLength > model::kMaxTitleLength + 1 || authorLength > model::kMaxAuthorLength + 1 ||
      descriptionLength > model::kMaxDescriptionLength + 1) {
    return Damaged();
  }
  // A title one character too long loses its last character; a shorter one keeps its own length.
  app.title.resize(std::min<std::size_t>(titleLength, model::kMaxTitleLength));
  app.author.resize(std::min<std::size_t>(authorLength, model::kMaxAuthorLength));
  app.description.resize(std::min<std::size_t>(descriptionLength, model::kMaxDescriptionLength));
  for (model::NetworkNode& node : app.nodes) {
    node.name = ReadText(in, model::kMaxNodeNameLength);
    for (model::PlcBlock& block : node.blocks) {
      block.registerPrefix = ReadText(in, model::kMaxRegisterPrefixLength);
      // A prefix of one character has to agree with the block's start. With a prefix of "D" and a
      // start of "R100" it becomes "R"; longer prefixes are left alone.
      if (block.registerPrefix.size() == 1 && !block.start.empty() &&
          block.registerPrefix[0] != block.start[0]) {
        block.registerPrefix = block.start.substr(0, 1);
      }
      block.name = ReadText(in, kMaxBlockNameLength);
    }
  }
  for (model::Tag& tag : app.tags) {
    tag.registerPrefix = ReadText(in, model::kMaxRegisterPrefixLength);
    tag.name = ReadText(in, model::kMaxTagNameLength);
  }
  for (model::Screen& screen : app.screens) {
    screen.name = ReadText(in, model::kMaxScreenNameLength);
    screen.description = ReadText(in, model::kMaxScreenDescriptionLength);
  }
  // Checked before the legends, because `ReadKeyLegends` has no error result and simply returns
  // when the reader has failed.
  if (!in.Ok()) return Damaged();
  ReadKeyLegends(app, in);
  if (model::IsLargeScreenModel(app.productId) && app.unit.languageCount == kOlderLanguageCount) {
    // Written by a version that kept ten languages; the fonts that follow are of no use.
    app.unit.languageCount = 1;
    pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                     objects::LibraryKindOf(app.productId));
    // This branch ends the read: the grid keeps the caller's values, and no ladder blocks are
    // imported.
    ORVEK_TRY(objects::UpgradeApplicationObjects(app, library, [](std::string_view) {}));
    (void)pictures::RestoreDefaultPanelFonts(context.installation.WorkingFolder());
    return TrailerFound::Yes;
  }
  // Has to come before the grid, since the glyphs, where present, lie between the legends and the
  // two grid bytes.
  ORVEK_TRY(ReinstallPanelFonts(context, in));
  grid.width = in.U8();
  grid.height = in.U8();
  if (!in.Ok()) return Damaged();
  // Each side is replaced by itself: 0 by 20 becomes 40 by 20.
  if (grid.width == 0) grid.width = kDefaultGridCell;
  if (grid.height == 0) grid.height = kDefaultGridCell;
  // The ladder blocks are last in the trailer, so a project that needs none can leave the rest
  // unread.
  if (ProjectNeedsLadderCode(app)) {
    ORVEK_TRY(ImportProjectLadderBlocks(app, in, context.installation, context.prompts));
  }
  return TrailerFound::Yes;
}

void AssignDefaultNames(model::Application& app, TouchGrid& grid) {
  const bool ev3 = app.IsEv3();
  // Indexed by the port number itself, 1 to 3, so the first element stays unused.
  std::array<unsigned, 4> perPort = {};
  unsigned older = 0;
  for (model::NetworkNode& node : app.nodes) {
    if (node.IsOwn()) {
      node.name = "Opertator Panel";
    } else if (!ev3) {
      // Older models count their nodes in one run, whatever the port.
      node.name = os::Format("Node%u", ++older);
    } else if (node.port != formats::Port::Own) {
      const auto port = static_cast<unsigned>(node.port);
      // The names start at port 1, hence the step down by one. The second node on port 2 becomes
      // "Com2 : Node2".
      node.name = os::Format(kPortNodeNames[port - 1], ++perPort[port]);
    } else {
      node.name.clear();
    }
    // Blocks are counted from 0 and afresh in each node, while nodes are counted from 1.
    unsigned number = 0;
    for (model::PlcBlock& block : node.blocks) {
      // Done before the loop over the tags, which copies the prefix of each tag's block.
      if (node.protocol == 27 && !block.start.empty())
        block.registerPrefix = block.start.substr(0, 1);
      block.name = os::Format("Block%u", number++);
    }
  }
  // On EV3 the download can carry names; if it did, those of tags and screens stay as they are.
  const bool keepNames = ev3 && app.unit.downloadTagNames;
  unsigned position = 0;
  for (model::Tag& tag : app.tags) {
    // Counts each tag, so the number in a name is the tag's place in the list.
    ++position;
    if (const model::PlcBlock* block = app.GetTagBlock(tag))
      tag.registerPrefix = block->registerPrefix;
    if (!keepNames) tag.name = os::Format("Tag%u", position);
  }
  for (model::Screen& screen : app.screens) {
    // Uses the screen's own number, which need not be its place in the list.
    if (!keepNames) screen.name = os::Format("Screen%u", screen.number);
  }
  grid = {};
}

}  // namespace orvek::appfile

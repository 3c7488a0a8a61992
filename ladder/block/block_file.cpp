/*
 * Turns a ladder block into bytes and back, line by line and from column 0 to 11, and stores those
 * bytes together with the block's compiled C. Each cell goes out as a fixed head, the rung
 * comment, the operand, two groups of operand texts and a two-byte mark. WriteCell and ReadCell
 * must keep to the same order, since the fields carry lengths but no names. END closes the cells
 * on both sides. Read errors gather in the ByteReader, which ReadBlockFile checks after each cell.
 */
#include "ladder/block/block_file.h"

#include <algorithm>

namespace orvek::ladder {
namespace {

using namespace std::string_view_literals;

// The sv suffix keeps the embedded zero bytes; a plain C string would end at the first one.
constexpr std::string_view kHeader = "\1ProgComment\0|\1BlockComment\0|"sv;
constexpr std::string_view kAfterCell = "\0|"sv;
constexpr std::string_view kAfterEnd = "\0$"sv;

// Has to stay within 255, because the head gives the comment's length in one byte.
constexpr std::size_t kLongestStoredRungComment = 199;

/// Added to a cell's part number when a vertical link leaves the cell.
constexpr int kLinkedPosition = 100;

/// How every cell record begins.
struct CellHead {
  // Six fields of one byte leave no padding, so the struct is written as it stands: their order
  // and widths are the format.
  Code code;
  std::uint8_t position;
  std::uint8_t elementSize;
  std::uint8_t linkMark;
  std::uint8_t timerFamily;
  std::uint8_t rungCommentLength;
};

CellHead HeadOf(const LadderCell& cell, std::string_view rungComment) {
  // Part 3 is stored as 3, or as 103 when a link leaves the cell. The largest box has 6 cells, so
  // ReadCell can split the two again at 100.
  const int position = cell.part + (cell.linksDown ? kLinkedPosition : 0);
  // By its shape an empty cell would count as one cell, but it is stored with size 0.
  const int elementSize = cell.code == Code::Empty ? 0 : cell.Info().Cells();
  return {.code = cell.code,
          .position = static_cast<std::uint8_t>(position),
          .elementSize = static_cast<std::uint8_t>(elementSize),
          .linkMark = cell.linksDown,
          .timerFamily = cell.timerFamily,
          .rungCommentLength = static_cast<std::uint8_t>(rungComment.size())};
}

std::string_view StoredOperand(const LadderCell& cell) {
  return cell.TakesOperand() ? WithoutPadding(cell.operand).substr(0, cell.FieldWidth()) : "";
}

/// The comments that go with a cell's operand. A counter writes them only when there are any.
const TagComment* StoredTagComment(const LadderBlockStore& block, const LadderCell& cell) {
  const TagComment* tag = block.FindOperandTag(StoredOperand(cell));
  const bool isCounter = cell.Info().family == Family::Counter;
  // A record equal to a fresh one for the same operand has no texts at all.
  return tag && isCounter && *tag == TagComment{tag->operand} ? nullptr : tag;
}

void WriteTextGroup(std::span<const std::string> texts, ByteWriter& out) {
  out.U8(texts.empty() ? 0 : kTagCommentLength);
  for (const std::string& text : texts) out.PaddedText(text, kTagCommentLength);
}

// The number of texts is not in the file; it comes from the span, four comments or three synonyms.
// With width 0 the texts already held stay as they are.
void ReadTextGroup(ByteReader& in, std::span<std::string> texts) {
  const std::size_t width = in.U8();
  if (width == 0) return;
  for (std::string& text : texts) text = in.PaddedText(width);
}

void WriteCell(const LadderBlockStore& block, int column, int line, ByteWriter& out) {
  const LadderCell& cell = block.Cell(column, line);
  // Column 0 carries the comment of the whole line; elsewhere the cut to 0 characters empties it.
  // Cutting before HeadOf keeps the stored length equal to the text written.
  const std::string_view comment = std::string_view(block.lines[line].rungComment)
                                       .substr(0, column == 0 ? kLongestStoredRungComment : 0);
  out.Record(HeadOf(cell, comment));
  out.Text(comment);

  const std::string_view operand = StoredOperand(cell);
  out.U8(operand.size());
  out.Text(operand);

  const TagComment* tag = StoredTagComment(block, cell);
  WriteTextGroup(tag ? tag->comments : std::span<const std::string>(), out);
  WriteTextGroup(tag ? tag->synonyms : std::span<const std::string>(), out);
  out.Text(cell.code == Code::End ? kAfterEnd : kAfterCell);
}

/// Gives the operand back the blanks that pad it to its field.
void ReadOperand(ByteReader& in, LadderCell& cell) {
  const std::string operand = in.Text(in.U8());
  if (operand.size() > cell.FieldWidth()) return in.Fail();

  // A counter's missing operand becomes a full field of blanks, while other cells keep theirs
  // empty. An operand two characters short of its field gets two blanks in front.
  const bool hasField = !operand.empty() || cell.Info().family == Family::Counter;
  if (cell.TakesOperand() && hasField) {
    cell.operand = std::string(cell.FieldWidth() - operand.size(), ' ') + operand;
  }
}

void ReadCell(ByteReader& in, int column, int line, LadderBlockStore& block) {
  const auto head = in.Record<CellHead>();
  LadderCell& cell = block.EditCell(column, line);
  cell.code = head.code;
  cell.part = head.position % kLinkedPosition;
  cell.linksDown = head.position >= kLinkedPosition || head.code == Code::VerticalLink;
  cell.timerFamily = head.timerFamily;
  // An unknown code such as 28 yields the empty cell's row, whose code differs. A part beyond the
  // box fails too, such as 5 in an up counter of four cells.
  if (cell.Info().code != cell.code || cell.part > cell.Info().Cells()) return in.Fail();

  if (column == 0) block.lines[line].rungComment = in.PaddedText(head.rungCommentLength);
  ReadOperand(in, cell);

  // Adding can move the records, so the lookup comes afterwards. Texts of an unlisted operand are
  // still read, into a throwaway record, to keep the reader in step.
  block.AddOperandTag(cell.operand);
  TagComment unlisted;
  TagComment* listed = block.FindOperandTag(cell.operand);
  TagComment& tag = listed ? *listed : unlisted;
  ReadTextGroup(in, tag.comments);
  ReadTextGroup(in, tag.synonyms);

  // Both marks are two bytes long, so one length serves for either.
  if (in.Text(kAfterCell.size()) != (cell.code == Code::End ? kAfterEnd : kAfterCell)) in.Fail();
}

Bytes TakeBytes(ByteReader& in, std::size_t count) {
  const ByteView bytes = in.Take(count);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

LadderBlockFile WriteBlockFile(const LadderBlockStore& block) {
  ByteWriter out;
  out.Text(kHeader);
  for (int line = 0; line < kLineCount; ++line) {
    for (int column = 0; column < kColumnCount; ++column) {
      WriteCell(block, column, line, out);
      // Cells after END are dropped; without an END all 6,144 cells are written.
      if (block.Cell(column, line).code == Code::End) return out.Finish();
    }
  }
  return out.Finish();
}

Result<LadderBlockStore> ReadBlockFile(ByteView file) {
  LadderBlockStore block;
  ByteReader in(file);
  in.Skip(kHeader.size());
  for (int line = 0; line < kLineCount; ++line) {
    for (int column = 0; column < kColumnCount; ++column) {
      ReadCell(in, column, line, block);
      if (!in.Ok()) return Failure("The ladder block is damaged and can not be opened.");
      if (block.Cell(column, line).code == Code::End) return block;
    }
  }
  return block;
}

void WriteStoredBlock(const StoredBlock& block, ByteWriter& out) {
  out.U32(block.blockFile.size());
  out.Put(block.blockFile);
  out.U32(block.capture.code.size());
  out.Text(block.capture.code);
  // There are always three sections, so their number is not stored; an empty one takes just its
  // two length bytes.
  for (const Bytes& section : block.capture.sections) {
    out.U16(section.size());
    out.Put(section);
  }
}

// Hands back a block even when the bytes run out, so the caller has to ask the reader whether it
// is still Ok.
StoredBlock ReadStoredBlock(ByteReader& in) {
  StoredBlock block;
  block.blockFile = TakeBytes(in, in.U32());
  block.capture.code = in.Text(in.U32());
  for (Bytes& section : block.capture.sections) section = TakeBytes(in, in.U16());
  return block;
}

}  // namespace orvek::ladder

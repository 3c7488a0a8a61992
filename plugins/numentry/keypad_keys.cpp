/*
 * Turns a click into a key, merges key cells into bigger keys, stores a key's task and caption,
 * and draws the selected key enlarged. HitKey reads the rectangles that the last drawing left in
 * the settings, so after a change of shape the keypad has to be drawn again before clicks match
 * it. A merge takes CheckKeyShape first and SetKeyShape second, because the second overwrites the
 * neighbours without asking. A merged key is handled through its owner, which is the cell that
 * HitKey returns for it and the one to pass to the other calls. A refused task or caption comes
 * back as a message and leaves the stored one unchanged.
 */
#include "plugins/numentry/keypad_keys.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace orvek::numentry {
namespace {

constexpr char kKeypadCaption[] = "Keypad";
/// "Sign key (+/-) and 0", which stays in the list but no panel supports.
constexpr int kSignAndZeroTask = 24;

bool Contains(const raster::Rect& r, int x, int y) {
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

bool ValidCell(int cell) { return cell >= 0 && cell < kKeyCells; }

/// The cells of the key that `cell` owns, itself first.
std::vector<int> CellsOwnedBy(const KeypadSettings& s, int cell) {
  // The cell must be the owner. Each cell of a merged key holds the same shape, so in a square
  // owned by 5 with 4, 1 and 0, asking for cell 4 would list 4 twice and leave 5 out.
  const KeyShape& shape = s.keys[cell].shape;
  std::vector<int> cells = {cell};
  switch (shape.kind) {
    case KeyKind::Square:
      cells.insert(cells.end(), {shape.cellB, shape.cellC, shape.cellD});
      break;
    case KeyKind::LShape:
      cells.insert(cells.end(), {shape.cellB, shape.cellC});
      break;
    case KeyKind::Wide:
      // In a wide key cellB is a flag for the side of the owner and not a cell, so only cellC is
      // added.
      cells.push_back(shape.cellC);
      break;
    case KeyKind::Single:
      break;
  }
  // Unused places hold kNoCell, which is 90 and would index past the 30 keys.
  std::erase_if(cells, [](int c) { return !ValidCell(c); });
  return cells;
}

}  // namespace

int HitKey(const KeypadSettings& s, int x, int y, int selected) {
  const int cells = GridOf(s.style, DisplayOf(s), s.vertical).Cells();
  int hit = -1;
  // The search stops at the first match, so on an edge that two keys share the lower cell number
  // wins.
  for (int k = 0; k < std::min(cells, kKeyCells) && hit < 0; ++k) {
    const KeypadKey& key = s.keys[k];
    if (Contains(key.parts[0], x, y) || Contains(key.parts[1], x, y)) {
      hit = key.shape.owner;
    } else if (Contains(key.cell, x, y)) {
      hit = k;
    }
  }
  // The owner read from a shape may be kNoCell, so the number is checked before it indexes the
  // keys, and again after the next step replaces it.
  if (!ValidCell(hit)) return -1;
  if (s.keys[hit].shape.kind != KeyKind::Single) hit = s.keys[hit].shape.owner;
  // The comparison comes after the step to the owner, so a click on any cell of the selected
  // merged key counts as a miss.
  if (!ValidCell(hit) || hit == selected) return -1;
  return hit;
}

bool IsRightColumn(int style, int cell) {
  // One list per style, from style 1 on. Style 2 has 3 columns, so its right column is 2, 5, 8 and
  // 11; styles 6 and 8 have a single row and so a single cell.
  static const std::initializer_list<int> kRight[] = {
      {3, 7, 11, 15}, {2, 5, 8, 11}, {4, 9, 14, 19}, {4, 9, 14, 19, 24},
      {4, 9, 14},     {4},           {3, 7},         {2}};
  if (style < 1 || style > 8) return false;
  return std::ranges::find(kRight[style - 1], cell) != kRight[style - 1].end();
}

void SetKeyShape(KeypadSettings& s, int cell, KeyKind kind) {
  // Choosing the kind that the cell already has changes nothing, not even for a cell that belongs
  // to another owner's key of that kind.
  if (!ValidCell(cell) || s.keys[cell].shape.kind == kind) return;
  // The old key is dissolved before the new shape is written, since its cells are found through
  // the old shape. Only the kind is reset: when a square at 5 becomes wide, cells 1 and 0 turn
  // single but keep 5 as their owner number, which is why CheckKeyShape tests the kind before the
  // owner.
  for (int c : CellsOwnedBy(s, cell)) s.keys[c].shape.kind = KeyKind::Single;
  // HitKey tests these rectangles before the plain cell, so the old ones would go on catching
  // clicks until the next drawing.
  s.keys[cell].parts = {};
  const int columns = GridOf(s.style, DisplayOf(s), s.vertical).columns;
  const bool right = IsRightColumn(s.style, cell);
  KeyShape shape{kind, cell, kNoCell, kNoCell, kNoCell};
  std::vector<int> cells = {cell};
  switch (kind) {
    case KeyKind::Single:
      break;
    case KeyKind::Square:
      // With 4 columns, a square at cell 5 takes 4 to its left, 1 above and 0 diagonally. An L at
      // 5 takes 1 as cellB and 4 as cellC, the other way round from the square.
      shape.cellB = cell - 1;
      shape.cellC = cell - columns;
      shape.cellD = cell - columns - 1;
      cells.insert(cells.end(), {shape.cellB, shape.cellC, shape.cellD});
      break;
    case KeyKind::LShape:
      shape.cellB = cell - columns;
      shape.cellC = cell - 1;
      cells.insert(cells.end(), {shape.cellB, shape.cellC});
      break;
    case KeyKind::Wide:
      // The partner lies to the right, except in the right column, where that would be the next
      // row. In style 1, cell 5 pairs with 6 and cell 7 with 6.
      shape.cellB = right ? 1 : 0;
      shape.cellC = right ? cell - 1 : cell + 1;
      cells.push_back(shape.cellC);
      break;
  }
  for (int c : cells) {
    if (ValidCell(c)) s.keys[c].shape = shape;
  }
}

std::optional<Refusal> CheckKeyShape(const KeypadSettings& s, int k, KeyKind kind) {
  // Going back to a single key is allowed without a look at the neighbours, since it only releases
  // cells.
  if (!ValidCell(k) || s.keys[k].shape.kind == kind || kind == KeyKind::Single) return {};
  const Refusal refused = {"This style can not be used with selected key.", kKeypadCaption};
  // A neighbour is free when it is single or already belongs to this key, so an L at 5 can grow
  // into a square over its own cells. Taking a cell of another merged key would tear that key
  // apart.
  const auto passes = [&](int cell) {
    return ValidCell(cell) &&
           (s.keys[cell].shape.kind == KeyKind::Single || s.keys[cell].shape.owner == k);
  };
  if (kind == KeyKind::Wide) {
    const int partner = IsRightColumn(s.style, k) ? k - 1 : k + 1;
    if (!passes(partner)) return refused;
    return {};
  }
  // Keys in the top row or the left column have no cell above or to the left to merge with.
  struct Rule {
    int columns;
    std::initializer_list<int> refusedCells;
    bool lChecksDiagonal;
  };
  static const Rule kRules[] = {{4, {0, 1, 2, 3, 4, 8, 12}, true},
                                {3, {0, 1, 2, 3, 6, 9}, false},
                                {5, {0, 1, 2, 3, 4, 5, 10, 15}, false},
                                {5, {0, 1, 2, 3, 4, 5, 10, 15, 20}, false},
                                {5, {0, 1, 2, 3, 4, 5, 10}, false},
                                {0, {}, false},
                                {4, {0, 1, 2, 3, 4}, false},
                                {0, {}, false}};
  if (s.style < 1 || s.style > 8) return refused;
  const Rule& rule = kRules[s.style - 1];
  // Zero columns marks the styles of one row, where no key has a cell above it and both the square
  // and the L are refused.
  if (rule.columns == 0 || std::ranges::find(rule.refusedCells, k) != rule.refusedCells.end()) {
    return refused;
  }
  const int c = rule.columns;
  // The square needs the diagonal cell; the L does not cover it, yet style 1 tests it for the L
  // too. At cell 4 of style 2 an L tests 3 and 1, and a square also 0.
  const bool checkDiagonal = kind == KeyKind::Square || rule.lChecksDiagonal;
  if (!passes(k - 1) || !passes(k - c) || (checkDiagonal && !passes(k - c - 1))) return refused;
  return {};
}

void EnableKey(KeypadSettings& s, int cell, bool enabled) {
  if (!ValidCell(cell)) return;
  // All cells of a merged key change together, so that none of them disagrees with its owner.
  for (int c : CellsOwnedBy(s, cell)) s.keys[c].enabled = enabled;
}

const char* KeyTaskText(int function) {
  static constexpr const char* kTexts[kKeypadFunctions] = {"Numeric key 0",
                                                           "Numeric key 1",
                                                           "Numeric key 2",
                                                           "Numeric key 3",
                                                           "Numeric key 4",
                                                           "Numeric key 5",
                                                           "Numeric key 6",
                                                           "Numeric key 7",
                                                           "Numeric key 8",
                                                           "Numeric key 9",
                                                           "Numeric key A",
                                                           "Numeric key B",
                                                           "Numeric key C",
                                                           "Numeric key D",
                                                           "Numeric key E",
                                                           "Numeric key F",
                                                           "Shift value to left",
                                                           "Move cursor left",
                                                           "Move cursor right",
                                                           "Increase digit by 1",
                                                           "Decrease digit by 1",
                                                           "Increase value by 1",
                                                           "Decrease value by 1",
                                                           "Sign key (+/-)",
                                                           "Sign key (+/-) and 0",
                                                           "Clear data entry",
                                                           "Cancel data entry",
                                                           "Accept data entry",
                                                           "Shift to next data entry",
                                                           "Turn bit ON",
                                                           "Turn bit OFF"};
  // The text for a number outside the list is empty rather than null, so the result can be used as
  // a string without a test.
  if (function < 0 || function >= kKeypadFunctions) return "";
  return kTexts[function];
}

TaskChoice ChooseKeyTask(KeypadSettings& s, int cell, int function) {
  // A cell or task out of range stores nothing and gives the default answer, 0 with no message.
  if (!ValidCell(cell) || function < 0 || function >= kKeypadFunctions) return {};
  KeypadKey& key = s.keys[cell];
  if (function == kSignAndZeroTask) {
    // The list goes back to the function that stays stored, so that it never shows a task that
    // the key does not have.
    return {key.function,
            Refusal{"This task is not supported for selected orvek model.", "KeyPad"}};
  }
  key.function = function;
  return {function, {}};
}

std::optional<Refusal> CommitCaption(KeypadSettings& s, int cell, std::u16string_view text) {
  if (!ValidCell(cell)) return {};
  const int language = std::clamp(s.editLanguage, 0, kLanguages - 1);
  if (text.empty()) return Refusal{"Key text cannot be empty.", kKeypadCaption};
  // Longer captions are cut without a message: ENTER is stored as ENT.
  s.keys[cell].text[language] = std::u16string(text.substr(0, kMaxCaptionLength));
  return {};
}

void DrawKeyPreview(const KeypadSettings& s, int cell, const plugins::PluginCanvas& canvas) {
  constexpr Rgb kHighlight = 0xF0F0F0;
  constexpr Rgb kShadow = 0x000000;
  const auto pixels = [](const raster::Rect& r) { return plugins::EdgeRect::Of(r).Pixels(); };
  // The whole box is painted first, which removes the key shown before; with no valid cell it
  // stays empty.
  canvas.Fill(pixels(kKeyPreviewBox), s.keypadBackColour);
  if (!ValidCell(cell)) return;
  const KeypadKey& key = s.keys[static_cast<std::size_t>(cell)];
  // A disabled key loses only its face here. Its caption is still drawn below when textOn is set.
  if (key.enabled) {
    std::vector<raster::Rect> parts;
    switch (key.shape.kind) {
      case KeyKind::Single:
        parts = {{107, 375, 157, 415}};
        break;
      case KeyKind::Square:
        parts = {{90, 360, 174, 430}};
        break;
      case KeyKind::LShape:
        parts = {{142, 360, 174, 430}, {90, 405, 148, 430}};
        break;
      case KeyKind::Wide:
        parts = {{90, 383, 174, 407}};
        break;
    }
    // All parts are filled before any edge is drawn. The two parts of an L overlap between x 142
    // and 148, and a later fill would wipe out the first part's left edge there.
    for (const raster::Rect& r : parts) canvas.Fill(pixels(r), key.colour);
    for (const raster::Rect& r : parts) {
      // Light lines at the top and left and dark ones at the right and bottom make the key look
      // raised. Right and bottom lie just outside the rectangle, hence the subtraction of 1.
      canvas.Line({r.left, r.top}, {r.right - 1, r.top}, kHighlight);
      canvas.Line({r.left, r.top}, {r.left, r.bottom - 1}, kHighlight);
      canvas.Line({r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, kShadow);
      canvas.Line({r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, kShadow);
    }
  }
  if (!key.textOn) return;
  const std::u16string& text =
      key.text[static_cast<std::size_t>(std::clamp(s.previewLanguage, 0, kLanguages - 1))];
  const int n = static_cast<int>(text.size());
  // Each character takes 6 pixels, so moving left by 3 for each one centres the text on x 132, or
  // on 154 in the upright part of an L. Three characters start at 123 and their background ends at
  // 140.
  const raster::Point at = key.shape.kind == KeyKind::LShape ? raster::Point{154 - 3 * n, 413}
                                                             : raster::Point{132 - 3 * n, 391};
  canvas.Fill({at.x, at.y, at.x + 6 * n - 1, at.y + 7}, key.colour);
  canvas.Text(at, plugins::PanelText(text), formats::FontSize::Font5x7, key.textColour);
}

}  // namespace orvek::numentry

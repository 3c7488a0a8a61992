/*
 * The project's parts and its logged samples are laid out here as lines and pictures on a
 * ReportSurface. PrintSections runs the chosen sections in a fixed order and asks between them
 * whether to stop; PrintLoggedData is a separate entry for the samples. Sections read the
 * surface's metrics, open a document and pages, and close both even after a stop. Pages go through
 * BeginPage and FinishPage, which keep the page number and draw the footer. Lists of tasks, keys
 * and alarms break their pages through Lines, while tags, screens and samples count rows per page
 * themselves.
 */
#include "studio/shell/report_printing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <span>
#include <tuple>

#include "platform/os/text.h"
#include "studio/model/task_table.h"
#include "studio/transfer/logged_data.h"

namespace orvek::studio {

namespace {

using Face = ReportSurface::Face;

// Counts bytes, not characters, as an int so that it can take part in the signed pixel arithmetic.
int Len(std::string_view text) { return static_cast<int>(text.size()); }

/// The older keypad models print their keys in this order, each as F1, F2 ... by its place.
std::span<const std::uint16_t> KeyOrderOf(model::ProductId id) {
  // The tables hold key codes, and the place in a table gives the F number. For id 10, code 6
  // comes first and prints as F1, while code 1 comes last as F6.
  static constexpr std::uint16_t k10[] = {6, 3, 5, 2, 4, 1};
  static constexpr std::uint16_t k15[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                          11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  static constexpr std::uint16_t k20[] = {5, 6, 7, 8, 1, 2, 3, 4};
  static constexpr std::uint16_t k30[] = {1,  8,  15, 22, 2,  9,  16, 23, 3,  10, 17, 24, 4,  11,
                                          18, 25, 5,  12, 19, 26, 6,  13, 20, 27, 7,  14, 21, 28};
  static constexpr std::uint16_t k40[] = {1, 2, 3,  4,  9,  10, 11, 12, 5,  6,
                                          7, 8, 13, 14, 15, 16, 17, 19, 18, 20};
  static constexpr std::uint16_t k41[] = {1,  9,  17, 25, 2,  10, 18, 26, 3,  11, 19, 27, 4,  12,
                                          20, 28, 5,  13, 21, 29, 6,  14, 22, 30, 7,  15, 23, 31};
  static constexpr std::uint16_t k480[] = {9, 10, 11, 12};
  static constexpr std::uint16_t k500[] = {9,  10, 11, 12, 5,  6,  7,  8,  13,
                                           14, 15, 16, 17, 19, 18, 20, 21, 22};
  switch (id) {
    case 10:
      return k10;
    case 15:
      return k15;
    case 20:
      return k20;
    case 30:
      return k30;
    case 40:
      return k40;
    case 41:
      return k41;
    case 480:
      return k480;
    case 500:
      return k500;
    // Without an order no key can be printed, so key sections for other ids find nothing and are
    // left out.
    default:
      return {};
  }
}

bool HasTasks(const model::KeyTaskLists& key) {
  return std::any_of(key.lists.begin(), key.lists.end(),
                     [](const model::TaskList& list) { return !list.empty(); });
}

// Looks only at keys that have a place in the model's print order, just as KeyTasks does. Tasks on
// another code, such as 8 for id 41, therefore do not open a section that would show no key.
bool AnyKeyWithTasks(const model::KeyList& keys, model::ProductId id) {
  for (const std::uint16_t code : KeyOrderOf(id)) {
    const model::KeyTaskLists* key = model::FindKeyTaskListsByKey(keys, code);
    if (key != nullptr && HasTasks(*key)) return true;
  }
  return false;
}

bool ScreenHasTasks(const model::Screen& screen) {
  return std::any_of(screen.taskLists.begin(), screen.taskLists.end(),
                     [](const model::TaskList& list) { return !list.empty(); });
}

/// The name of the panel's own model in the node list of the older models.
std::string_view OwnModelName(model::ProductId id) {
  switch (id) {
    case 10:
      return "Orvek 10 ( EV1 )";
    case 15:
      return "Orvek 15";
    case 20:
      return "Orvek 20";
    case 30:
      return "Orvek 40";
    case 40:
      return "Orvek 50 ( EV1 )";
    case 41:
      return "Orvek 80";
    case 480:
      return "Orvek 120";
    case 500:
      return "Orvek 140 ( EV1 )";
    case 502:
      return "Orvek 12";
    case 503:
      return "Orvek 18";
    case 504:
      return "Orvek 22";
    case 510:
      return "Orvek 280";
    case 520:
      return "Orvek 540";
    default:
      return "";
  }
}

// An index past the end gives an empty text instead of reading outside the table. With three
// names, index 2 gives the last one and index 3 gives "".
template <std::size_t N>
std::string_view Named(const std::array<std::string_view, N>& names, std::size_t index) {
  return index < N ? names[index] : "";
}

}  // namespace

/// The lines of a section that breaks its pages itself: each line written advances, and one that
/// reaches the page's limit begins the next page.
class ReportPrinter::Lines {
 public:
  // The limit is a number of lines counted from the top of the page. The page must already be
  // open, and the caller must set y to its top.
  Lines(ReportPrinter& printer, int limitLines) : p_(printer), limit_(limitLines) {}

  int y = 0;
  /// Begun afresh on each new page.
  std::function<void()> onNewPage = [] {};

  // The text is placed first and the page is broken afterwards. With y0 100, a line height of 20
  // and a limit of 50 lines, the limit is 1100: text at 1080 moves y to 1100, which begins the
  // next page at once.
  void Write(int x, std::string_view text, Face face = Face::Body) {
    p_.surface_.Text(x, y, text, face);
    Advance(1);
  }
  // Goes line by line, so a gap that meets the limit carries on below the top of the next page.
  // Advance(3) with one line left breaks after the first step and spends the other two on the new
  // page.
  void Advance(int lines) {
    for (int i = 0; i < lines; ++i) {
      y += p_.m_.lineHeight;
      if (y >= Limit()) NewPage();
    }
  }
  /// Begins the next page unless at least `lines` fit above the limit.
  void Keep(int lines) {
    // Lines that end exactly at the limit still fit, hence the strict comparison.
    if (y + lines * p_.m_.lineHeight > Limit()) NewPage();
  }
  // The footer and the end of the old page come before the new one. The callback runs last because
  // it may draw at the new y and move it further.
  void NewPage() {
    p_.FinishPage();
    p_.BeginPage();
    y = p_.m_.y0;
    onNewPage();
  }

 private:
  int Limit() const { return p_.m_.y0 + p_.m_.lineHeight * limit_; }

  ReportPrinter& p_;
  int limit_;
};

bool PrintSelection::AnySection() const {
  return projectInformation || unitSettings || nodes || tags || screens || applicationTasks ||
         globalKeys || screenTasks || screenKeys || alarms;
}

bool IsScreenSelected(const std::vector<std::uint16_t>& chosen, std::uint16_t number) {
  return std::find(chosen.begin(), chosen.end(), number) != chosen.end();
}

// ScreenListLines walks the same range in the same order, so a position in one list names the same
// screen in the other. A change to the range must be made in both.
std::vector<std::uint16_t> ScreenListNumbers(const model::Application& app) {
  std::vector<std::uint16_t> numbers;
  for (auto it = model::GetScreenList(app, app.IsEv3()); it != app.screens.end(); ++it) {
    numbers.push_back(it->number);
  }
  return numbers;
}

std::vector<std::string> ScreenListLines(const model::Application& app) {
  std::vector<std::string> lines;
  for (auto it = model::GetScreenList(app, app.IsEv3()); it != app.screens.end(); ++it) {
    // The number is padded to five digits: screen 7 gives "00007", five spaces and its name.
    lines.push_back(os::Format("%05u     %s", unsigned(it->number), it->name.c_str()));
  }
  return lines;
}

// The first failing check decides the message: days, then months, then years, then the order of
// the two dates. Equal dates pass as a range of one day, and 31/12/2023 to 01/01/2024 passes
// although its end has the lower day and month.
Status CheckPrintDates(int fromDay, int fromMonth, int fromYear, int toDay, int toMonth,
                       int toYear) {
  const auto outside = [](int value, int low, int high) { return value < low || value > high; };
  if (outside(fromDay, 1, 31)) return Refusal{"Invalid start day for logger printing date."};
  if (outside(toDay, 1, 31)) return Refusal{"Invalid end day for logger printing date."};
  if (outside(fromMonth, 1, 12)) return Refusal{"Invalid start month for logger printing date."};
  if (outside(toMonth, 1, 12)) return Refusal{"Invalid end month for logger printing date."};
  if (outside(fromYear, 2000, 2099)) return Refusal{"Invalid start year for logger printing date."};
  if (outside(toYear, 2000, 2099)) return Refusal{"Invalid end year for logger printing date."};
  // Year, month and day in that order: a range over the turn of a year is a range.
  if (PrintDate{toDay, toMonth, toYear} < PrintDate{fromDay, fromMonth, fromYear}) {
    return Refusal{"End date must be greatar than start date."};
  }
  return {};
}

void ReportPrinter::BeginPage() {
  surface_.StartPage();
  // Counted as the page opens, so the footer shows the current page. The count runs on from
  // section to section; PrintLoggedData sets it back to 0.
  ++pages_;
}

void ReportPrinter::Footer() {
  const std::string text = os::Format("Page No : %d", pages_);
  const int columns = (m_.horizontalResolution - 2 * m_.x0) / m_.charWidth;
  const int x = m_.charWidth * (columns / 2) - Len(text) / 2 - m_.x0;
  // The page number stands two lines below the height that Lines() gives, which keeps it clear of
  // sections that stop at or above that height.
  surface_.Text(x, m_.y0 + m_.lineHeight * (m_.Lines() + 2), text);
}

// The footer belongs to the page that is ending, so it must be drawn before EndPage.
void ReportPrinter::FinishPage() {
  Footer();
  surface_.EndPage();
}

// The information, settings and nodes share one page, so any of the three opens it. A section once
// begun closes its own page and document, and the result is false if the user has stopped by the
// end.
bool ReportPrinter::PrintSections(const PrintSelection& selection) {
  m_ = surface_.Metrics();
  if (selection.projectInformation || selection.unitSettings || selection.nodes) {
    PrintInformationPage(selection);
  }
  if (selection.tags && !surface_.Aborted()) PrintTagPages();
  if (selection.screens && !surface_.Aborted()) PrintScreenPages(selection.chosenScreens);
  if ((selection.applicationTasks || selection.globalKeys) && !surface_.Aborted()) {
    PrintApplicationTasksAndKeys(selection);
  }
  if (selection.screenTasks && !surface_.Aborted()) PrintScreenTaskLists();
  if (selection.screenKeys && !surface_.Aborted()) PrintScreenKeys();
  if (selection.alarms && !surface_.Aborted()) PrintAlarmList();
  return !surface_.Aborted();
}

// The three parts run down one page, with y carried from part to part, so a part that was not
// chosen leaves no gap. There is no page break in here.
void ReportPrinter::PrintInformationPage(const PrintSelection& selection) {
  m_ = surface_.Metrics();
  const int lh = m_.lineHeight;
  surface_.StartDocument("MyDoc");
  BeginPage();
  int y = m_.y0;
  const auto line = [&](std::string_view text) {
    surface_.Text(m_.x0, y, text);
    y += lh;
  };
  if (selection.projectInformation) {
    surface_.Text(m_.x0, y, "Orvek Application Information :", Face::FirstTitle);
    y += 2 * lh;
    const os::DateTime& edited = app_.lastEdited;
    line(os::Format("Title                 : %s", app_.title.c_str()));
    line(os::Format("Author                : %s", app_.author.c_str()));
    line(os::Format("Date Last Edited      : %s",
                    os::Format("%02d/%02d/%d", edited.day, edited.month, edited.year).c_str()));
    line(os::Format(
        "Time Last Edited      : %s",
        os::Format("%02d:%02d:%02d", edited.hour, edited.minute, edited.second).c_str()));
    const std::string description =
        os::Format("Description           : %s", app_.description.c_str());
    // Rounds up to rows of 46 characters: 100 characters give 145 / 46 = 3 rows. An empty
    // description gives 0, which is raised to 1 so that its label still has a line.
    const int rows = std::max<int>(1, (Len(app_.description) + 45) / 46);
    surface_.WrappedText(m_.x0, y, (Len("Description      : ") + 46) * m_.charWidth, rows * lh,
                         description);
    // Moves on by the same number of rows that the box was given, so the next part begins below
    // the wrapped text, after four free lines.
    y += rows * lh + 4 * lh;
  }
  if (selection.unitSettings) {
    static constexpr std::array<std::string_view, 7> kMemory = {"8KB", "24KB", "32KB", "64KB",
                                                                "1MB", "2MB",  "3MB"};
    static constexpr std::array<std::string_view, 6> kBaud = {"300",  "600",  "1200",
                                                              "2400", "9600", "192K"};
    static constexpr std::array<std::string_view, 3> kParity = {"Odd", "Even", "None"};
    static constexpr std::array<std::string_view, 2> kBits = {"7", "8"};
    static constexpr std::array<std::string_view, 4> kEnds = {"None", "CR", "LF", "CR + LF"};
    const model::UnitSettings& unit = app_.unit;
    surface_.Text(m_.x0, y, "Orvek Settings :", Face::FirstTitle);
    y += 2 * lh;
    // The unit's settings are indexes into the tables above: a baud rate index of 4 prints "9600".
    // An index outside its table leaves the value blank and keeps the label.
    line(os::Format("Memory                : %s",
                    std::string(Named(kMemory, std::size_t(unit.memorySize))).c_str()));
    y += lh;
    line("Printer Port Settings :");
    line(os::Format("Baudrate              : %s",
                    std::string(Named(kBaud, unit.printerBaudRate)).c_str()));
    line(os::Format("Parity                : %s",
                    std::string(Named(kParity, unit.printerParity)).c_str()));
    line(os::Format("No of Bits            : %s",
                    std::string(Named(kBits, unit.printerDataBits)).c_str()));
    line(os::Format("No of Columns         : %d", int(unit.printerColumns)));
    line(os::Format("Terminating Character : %s",
                    std::string(Named(kEnds, unit.printerLineEnd)).c_str()));
    y += 4 * lh;
  }
  if (selection.nodes) {
    surface_.Text(m_.x0, y, "Orvek Nodes :", Face::FirstTitle);
    y += 2 * lh;
    line(os::Format("%s  %s         %s", "Node Address", "Node Name", "Orvek Unit / PLC Name"));
    y += lh;
    // The columns repeat the heading's texts and gaps: 12 characters and 2 spaces before the name,
    // then 9 and 9 before the unit. A change to the heading must be made here too.
    const int nameX = m_.x0 + (Len("Node Address") + 2) * m_.charWidth;
    const int modelX = nameX + (Len("Node Name") + 9) * m_.charWidth;
    for (const model::NetworkNode& node : app_.nodes) {
      std::string unit;
      if (node.type == model::NodeType::Own) {
        unit = OwnModelName(app_.productId);
      } else {
        // The model index counts from 1, so 3 picks the third name, at position 2. Both 0 and 1
        // pick the first, and an index past the list prints empty brackets.
        const std::size_t model = node.modelIndex >= 1 ? node.modelIndex - 1u : 0u;
        unit = node.plcName + "  ( " +
               (model < node.modelNames.size() ? node.modelNames[model] : std::string()) + " )";
      }
      surface_.Text(m_.x0, y, os::Format("%03u", unsigned(node.address)));
      surface_.Text(nameX, y, node.name);
      surface_.Text(modelX, y, unit);
      y += lh;
    }
  }
  FinishPage();
  surface_.EndDocument();
}

// Makes a document for every page of tags. The iterator and the running number live outside the
// page loop, so the next page carries on where the last one ended.
void ReportPrinter::PrintTagPages() {
  m_ = surface_.Metrics();
  if (app_.tags.empty()) return;
  // A page too short for the heading and a row still takes one row.
  const int perPage = std::max(1, m_.Lines() - 2);
  const int lh = m_.lineHeight;
  const int cw = m_.charWidth;
  // The offsets follow the heading line below, each being the text's length plus the spaces after
  // it: 3 + 3, 9 + 8, 3 + 11 and 5 + 2 characters. Keep the two in step.
  const int nodeX = m_.x0 + (Len("No.") + 3) * cw;
  const int addressX = nodeX + (Len("Node Name") + 8) * cw;
  const int bytesX = addressX + (Len("Tag") + 11) * cw;
  const int nameX = bytesX + (Len("Bytes") + 2) * cw;
  auto tag = app_.tags.begin();
  unsigned number = 0;
  // A stop is noticed between pages, so a page that was begun gets all its rows and its footer.
  while (tag != app_.tags.end() && !surface_.Aborted()) {
    surface_.StartDocument("MyDoc");
    BeginPage();
    surface_.Text(m_.x0, m_.y0, "Orvek Tags :", Face::Title);
    surface_.Text(m_.x0, m_.y0 + 2 * lh,
                  os::Format("%s   %s        %s           %s  %s", "No.", "Node Name", "Tag",
                             "Bytes", "Tag Name"));
    int y = m_.y0 + 4 * lh;
    for (int row = 0; row < perPage && tag != app_.tags.end(); ++row, ++tag) {
      const model::NetworkNode* node = app_.GetTagNode(*tag);
      std::string bytes;
      switch (tag->kind) {
        case model::DataKind::Coil:
          bytes = "-";
          break;
        case model::DataKind::RegisterBit:
          bytes = "_";
          break;
        default:
          // A single byte is shown by the half of the register it comes from; other sizes show
          // their count, so two bytes print "2".
          bytes = tag->byteCount == 1 ? (tag->byteSelect == 1 ? "High" : "Low")
                                      : os::Format("%d", int(tag->byteCount));
      }
      surface_.Text(m_.x0, y, os::Format("%04u", ++number));
      surface_.Text(nodeX, y, node != nullptr ? node->name : "");
      surface_.Text(addressX, y, tag->AddressKey());
      surface_.Text(bytesX, y, bytes);
      surface_.Text(nameX, y, tag->name);
      y += lh;
    }
    FinishPage();
    surface_.EndDocument();
  }
}

// Prints the chosen screens in the order of the screen list, not of the choice. A chosen number
// that the list does not hold is passed over, and without a display geometry or a matching screen
// no document is begun.
void ReportPrinter::PrintScreenPages(const std::vector<std::uint16_t>& chosen) {
  m_ = surface_.Metrics();
  const std::optional<model::DisplayGeometry> display = app_.Geometry();
  if (!display) return;
  std::vector<const model::Screen*> screens;
  for (auto it = model::GetScreenList(app_, app_.IsEv3()); it != app_.screens.end(); ++it) {
    if (IsScreenSelected(chosen, it->number)) screens.push_back(&*it);
  }
  if (screens.empty()) return;
  const int lh = m_.lineHeight;
  const int cw = m_.charWidth;
  // The picture grows with the text. A line height of 50 gives 5 printer pixels for a display
  // pixel, or 2 for the 800x600 class; the minimum of 1 keeps the picture from vanishing with a
  // small font.
  const int scale =
      std::max(1, lh / (app_.Display() == model::DisplayClass::Graphic800x600 ? 20 : 10));
  const int width = display->width * scale + 10;
  const int height = display->height * scale;
  // A block is the picture with five text lines and 10 pixels around it. For a 320x240 display at
  // scale 5 and a line height of 50 that is 1200 + 250 + 10 = 1460, so a page of 6600 pixels takes
  // 4.
  const int block = height + 5 * lh + 10;
  // A page too short for one screen still takes one.
  const int perPage = std::max(1, m_.verticalResolution / block);
  surface_.StartDocument("MyDoc");
  BeginPage();
  surface_.Text(m_.x0, m_.y0, "Orvek Screens :", Face::Title);
  const int columns = (m_.horizontalResolution - 2 * m_.x0) / cw;
  // Centres the first page's pictures on the middle text column. Later pages use a fixed indent
  // instead and start at the top, as they have no title.
  int x = (columns / 2) * cw + m_.x0 - width / 2;
  int y = m_.y0 + 2 * lh;
  int onPage = 0;
  for (const model::Screen* screen : screens) {
    // Leaving the loop, rather than the method, lets the open page and document be closed below.
    if (surface_.Aborted()) break;
    if (onPage == perPage) {
      FinishPage();
      BeginPage();
      onPage = 0;
      x = m_.x0 + 20 * cw;
      y = m_.y0;
    }
    surface_.Text(x, y,
                  os::Format("Screen No.%04u    Screen Name : %s", unsigned(screen->number),
                             screen->name.c_str()));
    const int top = y + 2 * lh;
    surface_.ScreenPicture(*screen, x, top, width, height);
    // The next caption stands one block less one line below this one: with the numbers above, 1460
    // - 50 = 1410 pixels.
    y = top + block - 3 * lh;
    ++onPage;
  }
  FinishPage();
  surface_.EndDocument();
}

// Serves both the global keys and the keys of a screen; the flag chooses the labels. It writes on
// from where the caller's Lines stands and leaves the page open, with two free lines after the
// last key.
void ReportPrinter::KeyTasks(const model::KeyList& keys, Lines& lines, bool screenKeys) {
  const int cw = m_.charWidth;
  const std::span<const std::uint16_t> order = KeyOrderOf(app_.productId);
  static constexpr std::array<std::string_view, 3> kGlobalLabels = {
      "F%d : Press TaskList", "     Pressed TaskList", "     Released TaskList"};
  static constexpr std::array<std::string_view, 3> kScreenLabels = {
      "Press TaskList   :", "Pressed TaskList :", "Released TaskList:"};
  for (std::size_t place = 0; place < order.size() && !surface_.Aborted(); ++place) {
    const model::KeyTaskLists* key = model::FindKeyTaskListsByKey(keys, order[place]);
    if (key == nullptr || !HasTasks(*key)) continue;
    // The number comes from the place in the order, so skipped keys leave gaps: for id 10 a lone
    // task list on code 5 prints as F3.
    const int fKey = static_cast<int>(place) + 1;
    if (screenKeys) lines.Write(m_.x0 + 12 * cw, os::Format("F%d :", fKey));
    // All three phases are labelled, even those with an empty list. The label tables have three
    // entries, so kKeyPhases must not grow beyond them.
    for (unsigned phase = 0; phase < formats::kKeyPhases; ++phase) {
      // A global label serves as a format, and only the first has a place for the key's number.
      // The screen labels are plain, because the number was written on its own line above.
      const std::string label = screenKeys
                                    ? std::string(kScreenLabels[phase])
                                    : os::Format(std::string(kGlobalLabels[phase]).c_str(), fKey);
      lines.Write(m_.x0 + 12 * cw, label);
      for (const model::Task& task : key->lists[phase]) {
        lines.Write(m_.x0 + 28 * cw, model::DescribeTask(app_, task));
      }
      // A free line separates the phases; after the last one the two lines below the loop do that.
      if (phase + 1 < formats::kKeyPhases) lines.Advance(1);
    }
    lines.Advance(2);
  }
}

void ReportPrinter::PrintApplicationTasksAndKeys(const PrintSelection& selection) {
  m_ = surface_.Metrics();
  const model::TaskList& powerOn = app_.List(model::ApplicationList::PowerOn);
  const model::TaskList& global = app_.List(model::ApplicationList::Global);
  // Both decisions are made before a document is begun, so a selection with nothing to show prints
  // no empty page.
  const bool tasks = selection.applicationTasks && !(powerOn.empty() && global.empty());
  const bool keys = selection.globalKeys && app_.productId <= 500 &&
                    AnyKeyWithTasks(app_.globalKeys, app_.productId);
  if (!tasks && !keys) return;
  const int cw = m_.charWidth;
  surface_.StartDocument("OrvekPrint");
  BeginPage();
  Lines lines(*this, m_.Lines() - 2);
  // Lines begins with y at 0, so it must be set to the top of the page before the first write.
  lines.y = m_.y0;
  if (tasks) {
    // Both titles are printed if either list has tasks, so an empty list appears as a bare title.
    // The pairs hold pointers, which avoids copying the lists.
    for (const auto& [title, list] :
         {std::pair{"Power On Tasks :", &powerOn}, std::pair{"Global Tasks :", &global}}) {
      lines.Write(m_.x0, title, Face::Title);
      lines.Advance(1);
      for (const model::Task& task : *list) {
        if (surface_.Aborted()) break;
        lines.Write(m_.x0 + 16 * cw, model::DescribeTask(app_, task));
      }
      lines.Advance(1);
    }
  }
  if (keys) {
    lines.Write(m_.x0, "Global key Tasks :", Face::Title);
    lines.Advance(1);
    KeyTasks(app_.globalKeys, lines, false);
  }
  FinishPage();
  surface_.EndDocument();
}

// Covers all the project's screens that have tasks, whichever were chosen for the pictures. The
// check before StartDocument prevents a page that holds only the title.
void ReportPrinter::PrintScreenTaskLists() {
  m_ = surface_.Metrics();
  if (std::none_of(app_.screens.begin(), app_.screens.end(), ScreenHasTasks)) return;
  const int cw = m_.charWidth;
  static constexpr std::array<std::string_view, 3> kLabels = {
      "Before Showing Task:", "While Showing Task :", "After Hiding Task  :"};
  surface_.StartDocument("OrvekPrint");
  BeginPage();
  Lines lines(*this, m_.Lines() - 1);
  lines.y = m_.y0;
  lines.Write(m_.x0, "Screen Tasks :", Face::Title);
  lines.Advance(1);
  // "Screen No:" and its five digits take 15 characters, so the labels begin just right of the
  // number. They are 20 characters long themselves, which is the further indent of the tasks.
  const int labelX = m_.x0 + (Len("Screen No:") + 5) * cw;
  for (const model::Screen& screen : app_.screens) {
    if (surface_.Aborted()) break;
    if (!ScreenHasTasks(screen)) continue;
    lines.Keep(1);
    lines.Write(m_.x0, os::Format("Screen No:%05d", int(screen.number)));
    lines.Advance(1);
    for (std::size_t phase = 0; phase < screen.taskLists.size() && phase < kLabels.size();
         ++phase) {
      const model::TaskList& list = screen.taskLists[phase];
      // An empty phase is left out with its label, unlike in the key sections, where the label
      // stays.
      if (list.empty()) continue;
      lines.Write(labelX, kLabels[phase]);
      for (const model::Task& task : list) {
        lines.Write(labelX + 20 * cw, model::DescribeTask(app_, task));
      }
      lines.Advance(3);
    }
  }
  FinishPage();
  surface_.EndDocument();
}

// Ids above 500 have no entry in KeyOrderOf, so they return at once. For the others, a screen is
// listed only if one of its ordered keys has tasks, and KeyTasks does the rest.
void ReportPrinter::PrintScreenKeys() {
  m_ = surface_.Metrics();
  if (app_.productId > 500) return;
  const auto hasKeyTasks = [&](const model::Screen& screen) {
    return AnyKeyWithTasks(screen.keys, app_.productId);
  };
  if (std::none_of(app_.screens.begin(), app_.screens.end(), hasKeyTasks)) return;
  surface_.StartDocument("OrvekPrint");
  BeginPage();
  Lines lines(*this, m_.Lines() - 1);
  lines.y = m_.y0;
  lines.Write(m_.x0, "Screen Key Tasks :", Face::Title);
  lines.Advance(1);
  for (const model::Screen& screen : app_.screens) {
    if (surface_.Aborted()) break;
    if (!hasKeyTasks(screen)) continue;
    lines.Write(m_.x0, os::Format("Screen No:%05d", int(screen.number)));
    lines.Advance(1);
    KeyTasks(screen.keys, lines, true);
  }
  FinishPage();
  surface_.EndDocument();
}

// Prints only alarms that have a text, under their own numbers, which count from 0. Without an
// alarm table or any text no document is begun.
void ReportPrinter::PrintAlarmList() {
  m_ = surface_.Metrics();
  if (!app_.alarms) return;
  const model::AlarmTable& alarms = *app_.alarms;
  const bool any = std::any_of(alarms.texts.begin(), alarms.texts.end(),
                               [](const std::string& text) { return !text.empty(); });
  if (!any) return;
  surface_.StartDocument("OrvekPrint");
  BeginPage();
  Lines lines(*this, m_.Lines() - 1);
  lines.y = m_.y0;
  const std::string heading =
      std::string("Alarm No.   ") + "Print     " + "Alarm Text                  " + "Alarm Tag";
  lines.Write(m_.x0, "Orvek Alarms :", Face::Title);
  lines.Advance(1);
  lines.Write(m_.x0, heading);
  lines.Advance(1);
  // Set after the first heading was written, so that the first page does not get two. It draws on
  // the surface directly, because Write could reach the limit and call NewPage from within
  // NewPage.
  lines.onNewPage = [&] {
    surface_.Text(m_.x0, lines.y, heading);
    lines.y += 2 * m_.lineHeight;
  };
  for (int alarm = 0; alarm < model::kAlarms && !surface_.Aborted(); ++alarm) {
    const std::string& text = alarms.texts[alarm];
    if (text.empty()) continue;
    // The spaces match the heading: 3 digits and 10 spaces put the print mark under "Print", and 8
    // more after it bring the text to column 22, where "Alarm Text" starts. Bit 0 of the options
    // gives the Y.
    std::string row = os::Format("%03d", alarm) + std::string(10, ' ') +
                      ((alarms.options[alarm] & 0x01) ? "Y" : "N") + std::string(8, ' ') + text;
    // Alarms share one tag for each group of kAlarmsPerGroup, so the division turns the alarm
    // number into the group's index.
    const model::Tag* tag =
        app_.FindTag(alarms.groupTags[std::size_t(alarm) / formats::kAlarmsPerGroup]);
    if (tag != nullptr) {
      // Pads the text to 40 characters, so a text of 12 gets 28 spaces between the two gaps of 4.
      // The lower bound of 0 matters for longer texts: a negative count would become a huge
      // unsigned one.
      row += std::string(4, ' ') + std::string(std::size_t(std::max(0, 40 - Len(text))), ' ') +
             std::string(4, ' ') + tag->address;
    }
    lines.Write(m_.x0, row);
  }
  FinishPage();
  surface_.EndDocument();
}

// Goes group by group and filters the samples by date, both ends included. The document is opened
// by the first row that passes, so false means that nothing was printed. A notice of damaged data
// is handed back through `stopped`, beside whatever rows could be printed.
bool ReportPrinter::PrintLoggedData(ByteView logged, PrintDate from, PrintDate to,
                                    std::optional<os::Notice>& stopped) {
  m_ = surface_.Metrics();
  const model::LoggerConfiguration& logger = app_.logger;
  // The stored count is held to the size of the groups array before it is used as a loop bound.
  const int groups = std::clamp(logger.groupCount, 0, model::kLoggerGroups);
  const int lh = m_.lineHeight;
  const int cw = m_.charWidth;
  // A column's label and width are those of the print tag that names the channel's tag.
  const auto printTagOf = [&](model::TagId tag) -> const model::LoggerPrintTag* {
    for (int g = 0; g < groups; ++g) {
      for (const model::LoggerPrintTag& print : logger.groups[g].printTags) {
        // The first match in group order wins when several print tags name the same tag.
        if (print.tag == tag) return &print;
      }
    }
    return nullptr;
  };
  bool started = false;
  bool printed = false;
  for (int g = 0; g < groups && !surface_.Aborted(); ++g) {
    // A group's columns may come from the print tags of any group.
    const model::LoggerGroup& group = logger.groups[g];
    struct Column {
      // The channel's index is kept because channels without a print tag get no column, so a
      // column's place and its channel may differ.
      std::size_t channel;
      const model::LoggerPrintTag* print;
    };
    std::vector<Column> columns;
    for (int c = 0; c < std::min(group.channelCount, model::kLoggerChannels); ++c) {
      if (const model::LoggerPrintTag* print = printTagOf(group.channels[c])) {
        columns.push_back({std::size_t(c), print});
      }
    }
    const int left = m_.x0 + group.printP2to5[0] * cw;
    const int timeX = left + 15 * cw;
    const int perPage = std::max(1, m_.Lines() - 10);
    // -1 means no open page, a value up to perPage counts the rows on the open one, and perPage
    // means that it is full.
    int onPage = -1;  // No page of this group is open.
    int y = 0;
    const auto line = [&](std::string_view date, std::string_view time,
                          const std::vector<std::string>& values) {
      surface_.Text(left, y, date);
      surface_.Text(timeX, y, time);
      int x = timeX + group.printP6 * cw;
      // The pause's mark stands in the first value column, even where the group has no column.
      for (std::size_t c = 0; c < values.size() && (c == 0 || c < columns.size()); ++c) {
        if (!values[c].empty()) surface_.Text(x, y, values[c]);
        // The step is the width of the column just passed, in characters: with a width of 10 and a
        // character width of 40 the second column begins 400 pixels to the right of the first.
        // Empty values step too, which keeps the rest aligned.
        if (c < columns.size()) x += columns[c].print->width * cw;
      }
      y += lh;
    };
    const auto head = [&] {
      if (!started) {
        surface_.StartDocument("MyDoc");
        // Page numbers start afresh for the samples, so this document's first footer shows 1.
        // Later groups continue the count.
        pages_ = 0;
        started = true;
      }
      BeginPage();
      y = m_.y0;
      int texts = 0;
      for (int t = 0; t < 4; ++t) {
        if (group.printTexts[t].empty()) continue;
        surface_.Text(left, y, group.printTexts[t]);
        y += lh;
        ++texts;
      }
      std::vector<std::string> labels;
      for (const Column& column : columns) labels.push_back(column.print->label);
      line("Date", "Time", labels);
      y = m_.y0 + lh * std::max<int>(group.printP2to5[2], texts + 2);
      onPage = 0;
    };
    const auto foot = [&] {
      int bottom = m_.y0 + lh * (m_.Lines() + 2) - lh * group.printP2to5[3];
      // Works upwards from the last text, so empty ones leave no gap. With a setting of 3 the
      // lowest text stands three lines above the page number.
      for (int t = 7; t >= 4; --t) {
        if (group.printTexts[t].empty()) continue;
        surface_.Text(left, bottom, group.printTexts[t]);
        bottom -= lh;
      }
      FinishPage();
    };
    const auto row = [&](std::string_view date, std::string_view time,
                         const std::vector<std::string>& values) {
      // A full page is closed only when another row arrives, so the last page is not followed by
      // an empty one. foot leaves onPage at perPage, which makes the next test open a new page,
      // and head sets it to 0.
      if (onPage == perPage) foot();
      if (onPage < 0 || onPage == perPage) head();
      line(date, time, values);
      ++onPage;
      printed = true;
    };
    std::optional<os::Notice> damaged;
    // The runs handed back are printed even if a notice was set along with them; the notice is
    // looked at after the group.
    for (const transfer::LoggedRun& run : transfer::LoggedRunsOf(app_, logged, g, damaged)) {
      if (surface_.Aborted()) break;
      // One mark for all the samples that a pause left out, before the first one after it.
      bool pauseMarked = !run.afterPause;
      for (const transfer::LoggedRow& sample : run.rows) {
        // The samples store two-digit years: 24 becomes 2024, which fits the 2000 to 2099 that
        // CheckPrintDates accepts.
        const PrintDate date{sample.day, sample.month, 2000 + sample.year};
        if (date < from || to < date) continue;
        // The mark waits for a sample within the dates, so a run that lies wholly outside them
        // prints none. It takes a row of the page like any sample.
        if (!pauseMarked) {
          row("", "", {"*"});
          pauseMarked = true;
        }
        std::vector<std::string> values;
        for (const Column& column : columns) {
          if (column.channel >= sample.values.size()) {
            // A sample with fewer values gets an empty cell, so the columns after it keep their
            // places.
            values.emplace_back();
            continue;
          }
          const std::uint32_t value = sample.values[column.channel];
          // The raw 32 bits are read by the project's value kind. As a Real32, 0x3F800000 is 1.0;
          // otherwise the bits are a signed number, so 0xFFFFFFFF prints as "-0001" and 42 as
          // "00042".
          values.push_back(app_.logger.valueKind == model::LoggedValueKind::Real32
                               ? os::FormatFloatTrimZeros(std::bit_cast<float>(value))
                               : os::Format("%05d", static_cast<int>(std::int32_t(value))));
        }
        row(os::Format("%02d/%02d/%02d", sample.day, sample.month, sample.year),
            os::Format("%02d:%02d:%02d", sample.hour, sample.minute, sample.second), values);
      }
    }
    // Closes the group's last page, also after a stop. A group without a printed row has no open
    // page and needs no footer.
    if (onPage >= 0) foot();
    // Keeps the first notice; those of later groups do not replace it, and the remaining groups
    // are still printed.
    if (damaged && !stopped) stopped = damaged;
  }
  if (started) surface_.EndDocument();
  return printed;
}

}  // namespace orvek::studio

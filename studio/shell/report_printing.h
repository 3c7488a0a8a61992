// The printed report of a project: its information, unit settings and nodes, its tags, pictures
// of chosen screens, task lists, keys and alarms, and the logged data that the panel uploaded.
// The sections are laid out here, line by line in the printer's own measures, onto a surface
// that a printer or a test stands behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::studio {

/// The measures of the printer's page and font, in its pixels.
struct PageMetrics {
  int lineHeight = 1;  ///< The font's height with its external leading.
  int charWidth = 1;   ///< Its average character width.
  int horizontalResolution = 0;
  int verticalResolution = 0;
  int x0 = 0;  ///< Where the printable area starts.
  int y0 = 0;

  /// The lines of a page, L.
  int Lines() const { return (verticalResolution - 7 * lineHeight) / lineHeight; }
};

/// Where the report goes, page by page.
class ReportSurface {
 public:
  virtual ~ReportSurface() = default;

  virtual PageMetrics Metrics() const = 0;
  virtual void StartDocument(std::string_view name) = 0;
  virtual void StartPage() = 0;
  virtual void EndPage() = 0;
  virtual void EndDocument() = 0;

  enum class Face {
    Body,
    FirstTitle,  ///< The titles of the first page.
    Title,
  };
  virtual void Text(int x, int y, std::string_view text, Face face = Face::Body) = 0;
  /// Text broken into lines at word ends, within the box.
  virtual void WrappedText(int x, int y, int width, int height, std::string_view text) = 0;
  /// The screen as the editor draws it at 2:1, framed, stretched onto the box.
  virtual void ScreenPicture(const model::Screen& screen, int x, int y, int width, int height) = 0;
  /// True once the user asked to stop the printing.
  virtual bool Aborted() = 0;
};

/// A date of the logged-data printout.
struct PrintDate {
  int day = 1;
  int month = 1;
  int year = 2000;

  /// Year, month and day, in that order.
  auto operator<=>(const PrintDate& other) const {
    return std::tie(year, month, day) <=> std::tie(other.year, other.month, other.day);
  }
  bool operator==(const PrintDate&) const = default;
};

/// What the engineer chose to print; kept between Print commands of one project.
struct PrintSelection {
  bool projectInformation = false;
  bool unitSettings = false;
  bool nodes = false;
  bool tags = false;
  bool screens = false;
  bool applicationTasks = false;
  bool globalKeys = false;
  bool screenTasks = false;
  bool screenKeys = false;
  bool alarms = false;
  /// The chosen screens by number.
  std::vector<std::uint16_t> chosenScreens;
  bool loggedData = false;
  PrintDate from;
  PrintDate to;

  bool AnySection() const;
};

/// Whether the screen of this number is among those chosen.
bool IsScreenSelected(const std::vector<std::uint16_t>& chosen, std::uint16_t number);

/// The lines of the screen list, "%05u" of the number, five blanks and the name; screen 0 is not
/// listed on the EV3 and later models.
std::vector<std::string> ScreenListLines(const model::Application& app);
std::vector<std::uint16_t> ScreenListNumbers(const model::Application& app);

/// The dialog's checks of the dates, in the order the fields stand; the refusal of the first
/// field that is wrong.
Status CheckPrintDates(int fromDay, int fromMonth, int fromYear, int toDay, int toMonth,
                       int toYear);

/// Lays the report out onto a surface. The page counter goes up with every page begun and is
/// kept by the caller from one Print command to the next.
class ReportPrinter {
 public:
  ReportPrinter(const model::Application& app, ReportSurface& surface, int& pageCounter)
      : app_(app), surface_(surface), pages_(pageCounter) {}

  /// The sections that the selection chooses, in their order; false when the printing was
  /// stopped.
  bool PrintSections(const PrintSelection& selection);

  void PrintInformationPage(const PrintSelection& selection);
  void PrintTagPages();
  void PrintScreenPages(const std::vector<std::uint16_t>& chosen);
  void PrintApplicationTasksAndKeys(const PrintSelection& selection);
  void PrintScreenTaskLists();
  void PrintScreenKeys();
  void PrintAlarmList();
  /// The logged data of the uploaded logger memory dated from `from` to `to`, with its own page
  /// count; false when no row was printed. A damaged page head ends its group's rows there, and
  /// `stopped` then tells the user why.
  bool PrintLoggedData(ByteView logged, PrintDate from, PrintDate to,
                       std::optional<os::Notice>& stopped);

 private:
  class Lines;

  void BeginPage();
  void FinishPage();
  void Footer();
  void KeyTasks(const model::KeyList& keys, Lines& lines, bool screenKeys);

  const model::Application& app_;
  ReportSurface& surface_;
  int& pages_;
  PageMetrics m_;
};

}  // namespace orvek::studio

/*
 * Checks what ReportPrinter puts on paper by giving it a surface that records each text and
 * picture instead of drawing them. A small application model is built, sections or logged data are
 * printed, and the pages recorded are searched by the first letters of their texts. The logged
 * data is laid out byte by byte in memory by a fixture, as runs of a head and its samples, so
 * pauses, date limits and damaged heads can be placed exactly. One last test prints through Qt to
 * a PDF and reads the text back with an outside program.
 */
#include "studio/shell/report_printing.h"

#include <gmock/gmock.h>

#include <cstring>

#include <QApplication>
#include <QPrinter>

#include "formats/logged_data.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/text.h"
#include "studio/shell/printer_surface.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::studio {
namespace {

using testing::ElementsAre;

/// A printer of the report's own measures, which keeps what went on each page of each document.
class RecordingSurface final : public ReportSurface {
 public:
  // Text adds to `texts` and `ys` together, so the same index in both means the same line.
  struct Page {
    std::vector<std::string> texts;
    std::vector<int> ys;
    std::vector<int> screensAt;  ///< The tops of the screen pictures.
  };
  struct Document {
    std::string name;
    std::vector<Page> pages;
  };

  /// L lines to a page.
  explicit RecordingSurface(int lines)
      : metrics_{.lineHeight = 10,
                 .charWidth = 5,
                 .horizontalResolution = 800,
                 .verticalResolution = (lines + 7) * 10,
                 .x0 = 0,
                 .y0 = 0} {}

  // The height is seven line heights more than the lines asked for: 12 lines give (12 + 7) * 10 =
  // 190, and 0 lines still give 70.
  PageMetrics Metrics() const override { return metrics_; }
  void StartDocument(std::string_view name) override {
    documents.push_back({std::string(name), {}});
  }
  // Needs an open document, and Text and ScreenPicture need an open page: each works on the last
  // element, which does not exist before the start calls.
  void StartPage() override { documents.back().pages.emplace_back(); }
  void EndPage() override {}
  // Plays a user who stops the printing while the first document goes out. Once set, `aborted`
  // stays set, so later documents cannot clear it.
  void EndDocument() override { aborted = aborted || abortAfterADocument; }
  void Text(int, int y, std::string_view text, Face) override {
    documents.back().pages.back().texts.emplace_back(text);
    documents.back().pages.back().ys.push_back(y);
  }
  // Recorded as one unbroken text at its top line; the wrapping itself is not imitated.
  void WrappedText(int, int y, int, int, std::string_view text) override { Text(0, y, text, {}); }
  void ScreenPicture(const model::Screen& screen, int, int y, int, int) override {
    documents.back().pages.back().screensAt.push_back(y);
    pictured.push_back(screen.number);
  }
  bool Aborted() override { return aborted; }

  /// The texts of a page that start with `prefix`.
  static std::vector<std::string> Starting(const Page& page, std::string_view prefix) {
    // Matches come back in the order they were printed, which the tests rely on when they compare
    // whole lists.
    std::vector<std::string> found;
    for (const std::string& text : page.texts) {
      if (text.starts_with(prefix)) found.push_back(text);
    }
    return found;
  }

  std::vector<Document> documents;
  // Screen numbers in printing order, across all pages and documents.
  std::vector<std::uint16_t> pictured;
  bool abortAfterADocument = false;
  bool aborted = false;

 private:
  PageMetrics metrics_;
};

/// A 523 project with `count` register tags on one node.
model::Application WithTags(int count) {
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& node = model::sample::AddPlcNode(app, model::Port::Com2, 1, 9);
  const model::PlcBlock& block = model::sample::AddBlock(node, "40001", 200, "4");
  for (int i = 0; i < count; ++i) {
    // The first tag is "400001" with the name "Tag0", the 25th "400025" with "Tag24". The shared
    // start "Tag" is what the tests count as rows.
    model::sample::AddTag(app, node, block, os::Format("4%05d", i + 1), os::Format("Tag%d", i));
  }
  return app;
}

TEST(ReportPrinting, TagsFillAPageEachDocumentAndTheNextPrintNumbersOn) {
  // A page of 12 lines takes ten tag rows, so 25 tags make 10 + 10 + 5 and 23 make 10 + 10 + 3.
  // The last page is the one that differs.
  for (const auto& [tags, last] : {std::pair{25, 5u}, std::pair{23, 3u}}) {
    const model::Application app = WithTags(tags);
    RecordingSurface surface(12);
    int pages = 0;
    // The printer counts on in `pages`, which belongs to the caller. It stands at 3 after this
    // report, so the second printer below begins with page 4.
    ReportPrinter(app, surface, pages).PrintSections({.tags = true});
    ASSERT_EQ(surface.documents.size(), 3u) << tags;
    std::vector<std::size_t> rows;
    for (const auto& document : surface.documents) {
      EXPECT_EQ(document.name, "MyDoc");
      ASSERT_EQ(document.pages.size(), 1u);
      rows.push_back(RecordingSurface::Starting(document.pages[0], "Tag").size());
    }
    EXPECT_THAT(rows, ElementsAre(10u, 10u, last)) << tags;
    EXPECT_EQ(surface.documents[2].pages[0].texts.back(), "Page No : 3");

    RecordingSurface again(12);
    ReportPrinter(app, again, pages).PrintSections({.tags = true});
    EXPECT_EQ(again.documents[0].pages[0].texts.back(), "Page No : 4");
  }
}

TEST(ReportPrinting, AStopEndsThePrintingAtTheNextLine) {
  model::Application app = WithTags(25);
  model::sample::AddScreen(app, 1);
  RecordingSurface surface(12);
  // 25 tags would fill three documents and a screen would follow. The stop comes with the end of
  // the first, so one document and no picture are expected.
  surface.abortAfterADocument = true;
  int pages = 0;
  EXPECT_FALSE(ReportPrinter(app, surface, pages)
                   .PrintSections({.tags = true, .screens = true, .chosenScreens = {1}}));
  EXPECT_EQ(surface.documents.size(), 1u);
  EXPECT_TRUE(surface.pictured.empty());
}

TEST(ReportPrinting, APageTooShortForARowOrAScreenStillPrintsOneAPage) {
  const model::Application app = WithTags(3);
  // Ten rows fit on 12 lines, so two lines leave room for none. One row must still go on each
  // page, or the printing would not get any further: three tags, three documents.
  RecordingSurface surface(2);
  int pages = 0;
  ReportPrinter(app, surface, pages).PrintTagPages();
  EXPECT_EQ(surface.documents.size(), 3u);

  model::Application screens = model::sample::Bare(523);
  for (std::uint16_t number : {1, 2}) model::sample::AddScreen(screens, number);
  RecordingSurface tiny(0);
  ReportPrinter(screens, tiny, pages).PrintScreenPages({1, 2});
  ASSERT_EQ(tiny.documents.size(), 1u);
  // Screens share one document and start new pages in it, unlike tags, which take a document for
  // each page.
  EXPECT_EQ(tiny.documents[0].pages.size(), 2u);
}

TEST(ReportPrinting, ChosenScreensPrintInScreenOrder) {
  model::Application app = model::sample::Bare(523);
  for (std::uint16_t number : {3, 7, 9, 12}) model::sample::AddScreen(app, number).name = "S";
  RecordingSurface surface(60);
  int pages = 0;
  // Chosen out of order and without screen 7, which exists but must not appear.
  ReportPrinter(app, surface, pages).PrintSections({.screens = true, .chosenScreens = {12, 3, 9}});
  EXPECT_THAT(surface.pictured, ElementsAre(3, 9, 12));
  std::vector<std::string> lines;
  // The heading lines are gathered over all pages, so the check does not depend on how many
  // screens fit on one.
  for (const auto& page : surface.documents.at(0).pages) {
    for (const std::string& line : RecordingSurface::Starting(page, "Screen No.")) {
      lines.push_back(line);
    }
  }
  EXPECT_THAT(lines,
              ElementsAre("Screen No.0003    Screen Name : S", "Screen No.0009    Screen Name : S",
                          "Screen No.0012    Screen Name : S"));
}

TEST(ReportPrinting, DatesAreComparedByYearMonthAndDay) {
  struct Case {
    std::array<int, 6> dates;
    std::string refusal;
  };
  // Start day, month and year, then the same for the end. In the first case day and month both
  // fall while the year rises, so the year has to be compared first. Equal dates are accepted. The
  // starts with day 32 and month 13 also lie after their end, yet the bad field is what gets
  // reported: the ranges are checked before the order.
  for (const Case& c : {
           Case{{31, 12, 2025, 1, 1, 2026}, ""},
           Case{{5, 3, 2026, 5, 3, 2026}, ""},
           Case{{2, 1, 2026, 1, 1, 2026}, "End date must be greatar than start date."},
           Case{{32, 1, 2026, 1, 1, 2026}, "Invalid start day for logger printing date."},
           Case{{1, 13, 2026, 1, 1, 2026}, "Invalid start month for logger printing date."},
           Case{{1, 1, 2026, 1, 1, 2100}, "Invalid end year for logger printing date."},
       }) {
    const Status checked =
        CheckPrintDates(c.dates[0], c.dates[1], c.dates[2], c.dates[3], c.dates[4], c.dates[5]);
    EXPECT_EQ(checked ? "" : checked.Why().text, c.refusal) << c.dates[0] << "/" << c.dates[1];
  }
}

/// Logged data of one group of two channels, one of them a print tag, a sample a second.
class LoggedDataPrinting : public testing::Test {
 protected:
  // The data is one logged page of zeros, and the runs are written over its beginning.
  LoggedDataPrinting() : app(model::sample::Bare(523)), logged(formats::kLoggedPageSize, 0) {
    model::NetworkNode& node = model::sample::AddPlcNode(app, model::Port::Com2, 1, 9);
    const model::PlcBlock& block = model::sample::AddBlock(node, "40001", 8, "4");
    const model::TagId level = model::sample::AddTag(app, node, block, "40001", "Level").id;
    const model::TagId speed = model::sample::AddTag(app, node, block, "40002", "Speed").id;
    app.logger.groupCount = 1;
    model::LoggerGroup& group = app.logger.groups[0];
    group.interval = {1, 0, 0};
    // The channel order is the order of the values within a sample, so Run writes the level first
    // and the speed second.
    group.channels[0] = level;
    group.channels[1] = speed;
    group.channelCount = 2;
    // Speed alone gets a column; the level is logged but not printed.
    group.printTags.push_back({.tag = speed, .label = "Speed"});
  }

  /// A run of samples from a moment of the 31st of December 2025.
  void Run(int hour, int minute, int second, std::vector<std::uint16_t> speeds, int day = 31,
           int month = 12, int year = 25) {
    formats::LoggedPageHead head{.day = std::uint8_t(day),
                                 .month = std::uint8_t(month),
                                 .year = std::uint8_t(year),
                                 .hour = std::uint8_t(hour),
                                 .minute = std::uint8_t(minute),
                                 .second = std::uint8_t(second)};
    // The count is of values and not of samples: three speeds make 6, because each sample also
    // carries a level.
    head.SetCount(std::uint32_t(2 * speeds.size()));
    // Runs follow each other without a gap, and all of them together must fit in the one page that
    // `logged` holds, as nothing here checks the end.
    std::memcpy(&logged[at_], &head, sizeof head);
    at_ += sizeof head;
    for (const std::uint16_t speed : speeds) {
      for (const std::uint16_t value : {std::uint16_t(1), speed}) {
        // Low byte first: a speed of 300 is stored as 0x2C, 0x01. The level is 1 in every sample.
        logged[at_++] = std::uint8_t(value);
        logged[at_++] = std::uint8_t(value >> 8);
      }
    }
  }

  /// The next runs go into the part of this group.
  void InGroup(int group) {
    // The page is divided into equal parts by the number of groups, so `groupCount` must be set
    // before this is called. Group 0 leads back to the start of the page.
    at_ = std::size_t{formats::LoggedPartSize(unsigned(app.logger.groupCount))} * unsigned(group);
  }

  model::Application app;
  Bytes logged;
  // Where the next byte goes.
  std::size_t at_ = 0;
};

TEST_F(LoggedDataPrinting, RowsWithinTheDatesAndOneMarkForAPause) {
  // A night without logging: the run of the next morning follows a pause of thousands of
  // samples, which take one row.
  Run(23, 59, 58, {10, 11, 12});
  // The first run reaches midnight with its third sample, which gives two rows for the 31st and
  // one for the 1st. This run adds two more for the 1st, after 28,799 missing samples that shrink
  // to a single "*". The run of the 3rd lies past the end date, so 00030 is not expected.
  Run(8, 0, 0, {20, 21}, 1, 1, 26);
  Run(8, 0, 0, {30}, 3, 1, 26);
  RecordingSurface surface(60);
  // Any number other than 0 will do: the footer must say 1 regardless.
  int pages = 9;
  std::optional<os::Notice> stopped;
  ASSERT_TRUE(ReportPrinter(app, surface, pages)
                  .PrintLoggedData(logged, {31, 12, 2025}, {1, 1, 2026}, stopped));
  EXPECT_FALSE(stopped);
  ASSERT_EQ(surface.documents.size(), 1u);
  const RecordingSurface::Page& page = surface.documents[0].pages.at(0);
  EXPECT_THAT(RecordingSurface::Starting(page, "000"),
              ElementsAre("00010", "00011", "00012", "00020", "00021"));
  EXPECT_THAT(RecordingSurface::Starting(page, "*"), ElementsAre("*"));
  EXPECT_EQ(RecordingSurface::Starting(page, "31/12/25").size(), 2u);
  EXPECT_EQ(RecordingSurface::Starting(page, "01/01/26").size(), 3u)
      << "the midnight sample belongs to the next day";
  EXPECT_THAT(RecordingSurface::Starting(page, "Speed"), ElementsAre("Speed"));
  EXPECT_EQ(page.texts.back(), "Page No : 1") << "the logged data count their own pages";

  RecordingSurface none(60);
  // No sample falls in February, so the call returns false and does not even start a document.
  EXPECT_FALSE(ReportPrinter(app, none, pages)
                   .PrintLoggedData(logged, {1, 2, 2026}, {28, 2, 2026}, stopped));
  EXPECT_TRUE(none.documents.empty());
}

TEST_F(LoggedDataPrinting, RealsPrintAsNumbers) {
  app.logger.valueKind = model::LoggedValueKind::Real32;
  formats::LoggedPageHead head{.day = 31, .month = 12, .year = 25, .hour = 10};
  // One sample of two channels. Run cannot be used here, since it writes values of 16 bits.
  head.SetCount(2);
  std::memcpy(&logged[0], &head, sizeof head);
  for (const float value : {1.0f, -12.5f}) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // `at_` counts the value bytes alone in this test, so the size of the head is added each time.
    std::memcpy(&logged[at_ + sizeof head], &bits, sizeof bits);
    at_ += sizeof bits;
  }
  RecordingSurface surface(60);
  int pages = 9;
  std::optional<os::Notice> stopped;
  ASSERT_TRUE(ReportPrinter(app, surface, pages)
                  .PrintLoggedData(logged, {31, 12, 2025}, {31, 12, 2025}, stopped));
  const RecordingSurface::Page& page = surface.documents.at(0).pages.at(0);
  // The fraction is kept and no zeros are added. The other value, 1.0, belongs to the level, which
  // has no column.
  EXPECT_THAT(RecordingSurface::Starting(page, "-12"), ElementsAre("-12.5"));
}

TEST_F(LoggedDataPrinting, AGroupTakesItsColumnsFromAnyGroupAndADamagedHeadIsTold) {
  // The second group logs the same tags and has no print tags of its own.
  app.logger.groupCount = 2;
  app.logger.groups[1] = app.logger.groups[0];
  // Its column can now come only from the print tags of the first group, which name a tag that
  // both groups log.
  app.logger.groups[1].printTags.clear();
  Run(10, 0, 0, {10});
  // Hour 25 cannot be a time, so this head counts as damaged and its 99 must not be printed.
  Run(25, 0, 0, {99});
  InGroup(1);
  Run(9, 0, 0, {20});
  RecordingSurface surface(60);
  int pages = 0;
  std::optional<os::Notice> stopped;
  // Returns true although damage was found, because rows were printed; the notice arrives
  // separately in `stopped`. The damage ends the first group only, as the 00020 of the second
  // still comes out.
  ASSERT_TRUE(ReportPrinter(app, surface, pages)
                  .PrintLoggedData(logged, {31, 12, 2025}, {31, 12, 2025}, stopped));
  std::vector<std::string> values, labels;
  for (const auto& page : surface.documents.at(0).pages) {
    for (const std::string& text : RecordingSurface::Starting(page, "000")) values.push_back(text);
    for (const std::string& text : RecordingSurface::Starting(page, "Sp")) labels.push_back(text);
  }
  EXPECT_THAT(values, ElementsAre("00010", "00020")) << "nothing from the damaged head on";
  EXPECT_THAT(labels, ElementsAre("Speed", "Speed"));
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->text,
            "Invalid start time found for page header, hence can not display next records.");
}

TEST_F(LoggedDataPrinting, APauseIsMarkedInAGroupWithoutColumns) {
  // Both channels now log the level, so the print tag for the speed finds no channel and the group
  // has no columns. Its rows still carry their dates, and the hour between the runs still gets its
  // mark.
  app.logger.groups[0].channels[1] = app.logger.groups[0].channels[0];
  Run(8, 0, 0, {1});
  Run(9, 0, 0, {2});
  RecordingSurface surface(60);
  int pages = 0;
  std::optional<os::Notice> stopped;
  ASSERT_TRUE(ReportPrinter(app, surface, pages)
                  .PrintLoggedData(logged, {31, 12, 2025}, {31, 12, 2025}, stopped));
  const RecordingSurface::Page& page = surface.documents.at(0).pages.at(0);
  EXPECT_THAT(RecordingSurface::Starting(page, "*"), ElementsAre("*"));
  EXPECT_EQ(RecordingSurface::Starting(page, "31/12/25").size(), 2u);
  EXPECT_FALSE(stopped);
}

TEST(ReportPrinting, APrintedReportReadsBackFromItsPdf) {
  model::Application app = WithTags(4);
  app.title = "Tank farm";
  model::sample::AddScreen(app, 1).name = "Overview";
  test::TemporaryFolder folder;
  const Path file = test::PicturePath("orvek32_report").replace_extension(".pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file.string()));
  {
    // The last argument is asked whether to stop; here it answers no each time.
    PrinterSurface surface(printer, app, folder.Get(), [] { return false; });
    int pages = 0;
    ReportPrinter(app, surface, pages)
        .PrintSections({.projectInformation = true,
                        .unitSettings = true,
                        .nodes = true,
                        .tags = true,
                        .screens = true,
                        .chosenScreens = {1}});
    // The document has to be complete before another program reads it, so the surface is finished
    // and gone before pdftotext starts.
    surface.Finish();
  }
  // The "-" sends the text to standard output, where it is caught. The test needs pdftotext to be
  // installed.
  const auto text = test::Must(os::RunProgram({"pdftotext", {file.string(), "-"}}));
  ASSERT_EQ(text.exitCode, 0) << text.output;
  // One heading for each kind of content and a late page number, so a report that broke off early
  // would lack some of these.
  for (const char* shown : {"Orvek Application Information :", "Tank farm",
                            "Orvek Tags :", "Orvek Screens :", "Screen Name : Overview",
                            "Page No : 1", "Page No : 3"}) {
    EXPECT_THAT(text.output, testing::HasSubstr(shown));
  }
}

}  // namespace
}  // namespace orvek::studio

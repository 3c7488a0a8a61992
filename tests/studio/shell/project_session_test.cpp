/*
 * Drives a ProjectSession through new, save, open, close and browse, using project files on disk
 * under a temporary home and scripted answers in place of dialogs. An answer is queued on the
 * prompts before the call that will ask for it, and the texts shown are read back afterwards, so
 * the order of queueing and calling matters. Most tests first save a project to get a known file,
 * then make a later step fail or be cancelled and compare the state, name, recent list and file
 * bytes with what they were. The last tests cover files that open with a loss or as another model,
 * where a plain save must not overwrite the original.
 */
#include "studio/shell/project_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/text.h"
#include "platform/ui/message_box_prompts.h"
#include "studio/appfile/panel_object_records.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"
#include "tests/support/manual_clock.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::studio {
namespace {

using os::Answer;

// Each test begins with an unsaved, untitled project of model 523. The first Save therefore goes
// through the file dialog, and a Close asks about the project first.
class Session : public testing::Test {
 protected:
  Session() { session.StartNew(New760()); }

  static model::Application New760() {
    return model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  }
  Path ProjectFile(std::string_view name) const {
    return home.Resolve("..\\Projects") / std::string(name);
  }
  // Meant for a project without a name, since the queued choice is taken by the file dialog that
  // Save opens. The check is an EXPECT because an ASSERT cannot be used in a function that returns
  // a value.
  std::string Saved(std::string_view name) {
    prompts.WillChoose(ProjectFile(name));
    EXPECT_TRUE(session.Save());
    return ProjectFile(name).string();
  }

  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  appfile::PanelObjectRecords objects;
  test::ManualClock clock;
  // Declared last because it is built from the four members above; it is also destroyed before
  // them.
  ProjectSession session{home, prompts, objects, clock};
};

TEST_F(Session, ANewProjectIsUntitledUntilItIsSavedUnderAName) {
  EXPECT_EQ(session.Title(), "ORVEK - [untitled]");
  // The cancelled dialog comes first, while the recent list is still empty, so an entry added too
  // early would show.
  prompts.WillCancel();
  EXPECT_FALSE(session.Save());
  EXPECT_EQ(session.State(), ProjectState::Untitled);
  EXPECT_TRUE(session.Recent()[0].empty()) << "a cancelled Save As leaves the list alone";

  const std::string file = Saved("Line A.ovk");
  EXPECT_EQ(session.State(), ProjectState::Unchanged);
  EXPECT_EQ(session.CurrentFile(), file);
  EXPECT_EQ(session.Recent()[0], file);
  EXPECT_EQ(session.Title(), "ORVEK - [" + file + "]") << "capitals and all";
}

TEST_F(Session, AfterASaveTheImageSizeIsTheLengthTheFileStartsWith) {
  const std::string file = Saved("sized.ovk");
  const Bytes bytes = test::Must(os::ReadFile(file));
  // The four length bytes are indexed below, so a shorter file has to end the test here.
  ASSERT_GE(bytes.size(), 4u);
  // Low byte first: 00 10 00 00 reads as 4096. The top byte is widened to unsigned before its
  // shift, because a value of 0x80 or more would reach the sign bit of an int.
  const std::uint32_t length =
      bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  ASSERT_TRUE(session.ImageSize());
  EXPECT_EQ(*session.ImageSize(), length);
}

TEST_F(Session, AFailedSaveKeepsTheOldFileAndTheProjectChanged) {
  const std::string file = Saved("kept.ovk");
  const Bytes before = test::Must(os::ReadFile(file));
  // The edit goes straight into the model through App(), so the test marks the change itself.
  session.App()->title = "changed since";
  session.MarkChanged();
  prompts.TakeShown();
  {
    // Every step of writing that can fail on a full disk.
    for (int step = 0;; ++step) {
      // Makes the write step with this number fail for as long as the object lives, which is one
      // pass of the loop.
      test::FailingWrite failing(step);
      const bool saved = session.Save();
      // No failure means that the save has fewer steps than `step`, and this is the way out of the
      // loop. If a save took three steps, passes 0, 1 and 2 would fail and pass 3 would succeed,
      // so the test need not know the count.
      if (!failing.HasFailed()) {
        EXPECT_TRUE(saved);
        break;
      }
      EXPECT_FALSE(saved) << step;
      EXPECT_EQ(session.State(), ProjectState::Changed) << step;
      EXPECT_EQ(prompts.Last(), kSaveFailed) << step;
      EXPECT_EQ(test::Must(os::ReadFile(file)), before) << step;
      // Emptied so that the message checked in the next pass comes from that pass.
      prompts.TakeShown();
      session.MarkChanged();
    }
  }
  // A read-only project file.
  session.MarkChanged();
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  EXPECT_FALSE(session.Save());
  EXPECT_EQ(session.State(), ProjectState::Changed);
  // Write permission is given back, so the file is not left read-only for whatever follows.
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

TEST_F(Session, AFailedSaveAsKeepsTheOldNameAndTheRecentList) {
  const std::string file = Saved("first.ovk");
  session.MarkChanged();
  // Nothing creates `no folder`, so the name is accepted by the dialog and the write then fails.
  // The name and the recent list may change only after a write that worked.
  const Path blocked = home.Resolve("..\\Projects") / "no folder" / "second.ovk";
  prompts.WillChoose(blocked);
  EXPECT_FALSE(session.SaveAs());
  EXPECT_EQ(session.CurrentFile(), file);
  EXPECT_EQ(session.Recent()[0], file);
  EXPECT_TRUE(session.Recent()[1].empty());
  EXPECT_EQ(session.State(), ProjectState::Changed);
}

TEST_F(Session, ClosingAChangedProjectAsksAndNeverLosesWorkWithoutAnAnswer) {
  // Cancel, and a Yes whose save does not happen, both keep the project open.
  prompts.WillCancel();
  EXPECT_FALSE(session.Close());
  EXPECT_EQ(prompts.Last(), "Application ( Untitled ) has been changed.\nDo you want to save?");
  // Two answers for one Close: Yes starts a save, and the untitled project then needs a name.
  // Cancelling that dialog makes the save fail, which in turn has to stop the Close.
  prompts.WillAnswer(Answer::Yes);
  prompts.WillCancel();  // the file dialog
  EXPECT_FALSE(session.Close());
  EXPECT_TRUE(session.IsOpen());

  const std::string file = Saved("closing.ovk");
  session.MarkChanged();
  prompts.WillAnswer(Answer::Yes);
  {
    // Here the project has a name, so no dialog comes and the very first write step fails. The
    // block ends the failure before the next Close.
    test::FailingWrite failing(0);
    EXPECT_FALSE(session.Close());
  }
  EXPECT_TRUE(session.IsOpen());
  EXPECT_EQ(session.State(), ProjectState::Changed);

  // No is an answer too: the change is given up and the project closes without being written.
  prompts.WillAnswer(Answer::No);
  EXPECT_TRUE(session.Close());
  EXPECT_EQ(session.Title(), "ORVEK");
  EXPECT_FALSE(session.IsOpen());
  // Drops the questions asked so far; the last check of this test expects an empty list.
  prompts.TakeShown();

  // An unchanged project closes without a question.
  ASSERT_TRUE(session.Open(file));
  EXPECT_TRUE(session.Close());
  EXPECT_TRUE(prompts.TakeShown().empty());
}

TEST_F(Session, OpensAFileAsChosenAndRefusesOneThatIsNotAProject) {
  const std::string file = Saved("Mixed Case.ovk");
  prompts.TakeShown();
  ASSERT_TRUE(session.Close());
  ASSERT_TRUE(session.Open(file));
  EXPECT_EQ(session.CurrentFile(), file);
  EXPECT_EQ(session.App()->productId, 523u);
  EXPECT_EQ(session.State(), ProjectState::Unchanged);
  // Closed before the refused file is tried, so that the state None afterwards shows that nothing
  // of it stayed open.
  ASSERT_TRUE(session.Close());

  home.Write("..\\Projects\\junk.ovk", "not a project");
  const Path junk = ProjectFile("junk.ovk");
  EXPECT_FALSE(session.Open(junk));
  EXPECT_EQ(prompts.Last(), "Can not load " + junk.string());
  EXPECT_FALSE(session.IsOpen());
  EXPECT_EQ(session.State(), ProjectState::None);
  EXPECT_EQ(session.Recent()[0], file) << "a file that did not open is not a recent one";
}

// A project cut short on disk, in its header, in a section or at its last byte, is refused as
// a whole: nothing of it is open afterwards.
TEST_F(Session, RefusesAProjectCutShortWhereverItEnds) {
  const Bytes whole = test::Must(os::ReadFile(Saved("Whole.ovk")));
  // The file starts with the length of its panel part, low byte first. Three bytes are read here,
  // enough for a length below 16 MiB.
  const std::size_t panelPart = whole[0] | whole[1] << 8 | whole[2] << 16;
  ASSERT_LT(panelPart, whole.size());
  ASSERT_TRUE(session.Close());
  // With a panel part of 1000 bytes in a file of 1200, the cuts would leave 20, 500 and 1199
  // bytes.
  for (const std::size_t length : {std::size_t{20}, panelPart / 2, whole.size() - 1}) {
    SCOPED_TRACE(length);
    const Path cut = ProjectFile("Cut.ovk");
    test::Must(os::ReplaceFile(cut, ByteView(whole).first(length)));
    prompts.TakeShown();
    EXPECT_FALSE(session.Open(cut));
    EXPECT_EQ(prompts.Last(), "Can not load " + cut.string());
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.State(), ProjectState::None);
    EXPECT_EQ(session.Title(), "ORVEK");
  }
}

TEST_F(Session, SavingAndOpeningSayWhatTheyDoAndClearTheLineAfter) {
  std::vector<std::string> lines;
  // Set after the fixture has started its project, so the list begins with the lines of the save.
  // The empty second line is what clears the status.
  session.onStatus = [&lines](std::string_view text) { lines.emplace_back(text); };
  const std::string file = Saved("Status.ovk");
  EXPECT_EQ(lines, (std::vector<std::string>{"Saving application.Please wait...", ""}));
  ASSERT_TRUE(session.Close());
  // Whatever the Close reported is dropped, leaving the two lines of the Open to compare.
  lines.clear();
  ASSERT_TRUE(session.Open(file));
  EXPECT_EQ(lines, (std::vector<std::string>{"Opening application, please wait...", ""}));
}

}  // namespace
}  // namespace orvek::studio

namespace orvek::studio {
namespace {

/// Answers as scripted, and keeps where each file dialog started and what it was called.
class WatchedPrompts final : public test::ScriptedPrompts {
 public:
  // Records before it answers, so a dialog that is then cancelled counts as well. Entry i of both
  // lists belongs to the same dialog.
  std::optional<Path> ChooseFile(const os::FileRequest& request) override {
    starts.push_back(request.start);
    captions.push_back(request.caption);
    return ScriptedPrompts::ChooseFile(request);
  }
  std::vector<Path> starts;
  std::vector<std::string> captions;
};

TEST_F(Session, AFileOpenedWithoutItsEndIsReplacedOnlyAfterAYes) {
  const Path fixture = Path(ORVEK_PROJECT_FIXTURES) / "no_trailer.ovk";
  const Path file = ProjectFile("Line 3.ovk");
  // Works on a copy, because the test ends by replacing the file and the fixture must stay
  // damaged.
  ASSERT_TRUE(std::filesystem::copy_file(fixture, file));
  const Bytes before = test::Must(os::ReadFile(file));
  prompts.WillAnswer(Answer::No);  // The new project is not saved.
  ASSERT_TRUE(session.Close());
  prompts.TakeShown();

  // The missing end does not stop the file from opening; it costs one notice, and the session
  // remembers the loss for later saves.
  ASSERT_TRUE(session.Open(file));
  EXPECT_EQ(prompts.TakeShown(), std::vector<std::string>{appfile::kTrailerMissing});
  EXPECT_EQ(prompts.LastCaption(), "Error");
  const std::string question = os::Format(kReplaceUnread, file.c_str());
  prompts.WillAnswer(Answer::No);
  EXPECT_FALSE(session.Save());
  EXPECT_EQ(prompts.TakeShown(), std::vector<std::string>{question});
  EXPECT_EQ(test::Must(os::ReadFile(file)), before) << "No leaves the file as it is";

  // Another file is no loss; the damaged one is still asked for.
  prompts.WillChoose(ProjectFile("Line 3 copy.ovk"));
  // The project now has the copy as its file, yet the checks below show that the damaged file is
  // still remembered.
  EXPECT_TRUE(session.SaveAs());
  EXPECT_TRUE(prompts.TakeShown().empty());
  // The same file named another way is the same loss.
  prompts.WillChoose(file.parent_path() / "." / file.filename());
  prompts.WillAnswer(Answer::No);
  EXPECT_FALSE(session.SaveAs());
  EXPECT_EQ(prompts.TakeShown().size(), 1u);
  EXPECT_EQ(test::Must(os::ReadFile(file)), before);
  prompts.WillChoose(file);
  prompts.WillAnswer(Answer::Yes);
  EXPECT_TRUE(session.SaveAs());
  EXPECT_EQ(prompts.TakeShown(), std::vector<std::string>{question});
  EXPECT_NE(test::Must(os::ReadFile(file)), before);
  EXPECT_TRUE(session.Save()) << "once agreed, saving asks no more";

  // The notice and the question as the user sees them.
  const test::WhenModal notice([](QDialog& box) {
    test::SavePicture(box, "orvek32_project_end_missing");
    box.accept();
  });
  ui::MessageBoxPrompts().Notify({appfile::kTrailerMissing, "Error"});
  const test::WhenModal asked([](QDialog& box) {
    test::SavePicture(box, "orvek32_project_replace_unread");
    test::ClickOn("No")(box);
  });
  EXPECT_EQ(ui::MessageBoxPrompts().Ask({question}), Answer::No);
}

TEST(FileDialogs, StartInTheFolderOfTheLastFileChosen) {
  test::TemporaryHome home;
  WatchedPrompts prompts;
  appfile::PanelObjectRecords objects;
  test::ManualClock clock;
  ProjectSession session{home, prompts, objects, clock};
  session.StartNew(model::NewApplication(523, formats::Orientation::Horizontal, {}, ""));
  const Path lines = home.Resolve("..\\Projects") / "Lines";
  // A save into a folder that does not exist fails, so it is made beforehand.
  std::filesystem::create_directories(lines);

  prompts.WillChoose(lines / "A.ovk");
  ASSERT_TRUE(session.SaveAs());
  prompts.WillCancel();
  EXPECT_FALSE(session.SaveAs());
  prompts.WillCancel();
  EXPECT_FALSE(session.Browse(BrowseMode::Open));
  // Chosen outside `Lines` on purpose. If Compare moved the remembered folder, the fifth dialog
  // would start in Projects.
  prompts.WillChoose(home.Resolve("..\\Projects") / "B.ovk");
  EXPECT_TRUE(session.Browse(BrowseMode::Compare));
  EXPECT_EQ(prompts.captions.back(), "Compare current Application with");
  prompts.WillCancel();
  EXPECT_FALSE(session.Browse(BrowseMode::Open));
  // Two dialogs from Save As and three from Browse, counting the cancelled ones.
  ASSERT_EQ(prompts.starts.size(), 5u);
  EXPECT_EQ(prompts.starts[0], home.Resolve("..\\Projects")) << "before any choice";
  EXPECT_EQ(prompts.starts[1], lines / "A.ovk") << "Save As offers the project's own name";
  EXPECT_EQ(prompts.starts[2], lines) << "a cancelled dialog keeps the folder";
  EXPECT_EQ(prompts.starts[4], lines) << "the file compared with does not move it";
}

}  // namespace
}  // namespace orvek::studio

namespace orvek::studio {
namespace {

TEST(KeyLegends, AreSavedAndReadBackWithTheProject) {
  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  appfile::PanelObjectRecords objects;
  test::ManualClock clock;
  ProjectSession session{home, prompts, objects, clock};
  model::Application app = model::NewApplication(10, formats::Orientation::Horizontal, {}, "");
  ASSERT_GE(app.globalKeys.size(), 2u) << "the model's default keys";
  app.globalKeys[0].legend =
      model::KeyLegend{.kind = model::KeyLegend::Kind::Text, .firstLine = "AB", .secondLine = "CD"};
  // The path is what gets compared after reading back; the test makes no such picture.
  app.globalKeys[1].legend = model::KeyLegend{.kind = model::KeyLegend::Kind::Picture,
                                              .pictureFile = "C:\\pics\\pump.bmp"};
  // Copied before the application is moved into the session, after which `app` can no longer be
  // compared with.
  const model::KeyList keys = app.globalKeys;
  session.StartNew(std::move(app));
  const Path file = home.Resolve("..\\Projects") / "legends.ovk";
  prompts.WillChoose(file);
  ASSERT_TRUE(session.Save());
  ASSERT_TRUE(session.Close());
  ASSERT_TRUE(session.Open(file)) << prompts.Last();
  EXPECT_EQ(session.App()->globalKeys[0].legend, keys[0].legend);
  EXPECT_EQ(session.App()->globalKeys[1].legend, keys[1].legend);
  EXPECT_EQ(session.App()->globalKeys[2].legend.kind, model::KeyLegend::Kind::None);
}

}  // namespace
}  // namespace orvek::studio

#include <QComboBox>
#include <QDialog>

#include "formats/application_header.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::studio {
namespace {

/// The file as the release before the language options wrote it: its language section is 40
/// bytes long, and a base model's file asks for the variant that the project becomes.
Bytes AsRevision8(Bytes image) {
  // A view into the image, so what is set through it changes the bytes that are returned. The
  // caller's own image is untouched, as the parameter is a copy.
  auto& header = *reinterpret_cast<formats::ApplicationHeader*>(image.data());
  header.unit.fileRevision = 8;
  const std::size_t start = header.SectionOffset(formats::Section::Languages);
  // Taken before the section length is changed, since it depends on the old one. The section must
  // hold at least 40 bytes, or the unsigned result wraps.
  const std::size_t cut = header.SectionLength(formats::Section::Languages) - 40;
  EXPECT_TRUE(header.SetSectionLength(formats::Section::Languages, 40));
  // The header has to describe the shortened image. A section of 64 bytes gives a cut of 24, and a
  // panel part of 1000 bytes becomes 976; the trailer moves forward by the same 24.
  header.common.panelPartLength = static_cast<std::uint32_t>(header.common.panelPartLength - cut);
  header.unit.trailerOffset = static_cast<std::uint32_t>(header.unit.trailerOffset - cut);
  const auto at = image.begin() + static_cast<std::ptrdiff_t>(start + 40);
  // Removes the end of the section, from its byte 40 on, and closes the gap; the bytes before that
  // keep their places.
  image.erase(at, at + static_cast<std::ptrdiff_t>(cut));
  return image;
}

TEST(OpeningAnOlderModel, ThatBecomesAnotherModelLeavesItsFileAndAsksForAName) {
  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  appfile::PanelObjectRecords objects;
  test::ManualClock clock;
  ProjectSession session{home, prompts, objects, clock};
  session.StartNew(model::NewApplication(509, formats::Orientation::Horizontal, {}, ""));
  const Path file = home.Resolve("..\\Projects") / "older.ovk";
  prompts.WillChoose(file);
  ASSERT_TRUE(session.Save());
  ASSERT_TRUE(session.Close());
  const Bytes older = AsRevision8(test::Must(os::ReadFile(file)));
  test::Must(os::ReplaceFile(file, older));

  // Installed before Open, which shows the variant dialog and waits for it. The third entry turns
  // the 509 project into a 902.
  test::WhenModal variant([](QDialog& dialog) {
    test::Child<QComboBox>(dialog, "variant").setCurrentIndex(2);
    test::Click(dialog, "ok");
  });
  ASSERT_TRUE(session.Open(file)) << prompts.Last();
  ASSERT_TRUE(variant.Came());
  EXPECT_EQ(session.App()->productId, 902u);
  // Untitled although a file was opened, so that the next Save cannot write the new model over the
  // old file. The recent list still names the file that was opened.
  EXPECT_EQ(session.State(), ProjectState::Untitled);
  EXPECT_EQ(session.Title(), "ORVEK - [untitled]");
  EXPECT_EQ(session.Recent()[0], file.string());

  const Path converted = home.Resolve("..\\Projects") / "converted.ovk";
  prompts.WillChoose(converted);
  ASSERT_TRUE(session.Save()) << "Save asks for a name";
  // Compared with the bytes put on disk before opening: neither the conversion nor the save has
  // touched them.
  EXPECT_EQ(test::Must(os::ReadFile(file)), older);
  EXPECT_EQ(session.CurrentFile(), converted.string());
}

}  // namespace
}  // namespace orvek::studio

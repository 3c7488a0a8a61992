// The 760's web server, with curl and a browser as its clients.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <QImage>

#include "tests/firmware/760/ethernet_panel.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware::test {
namespace {

/// The panel's web server, with curl and a browser as its clients.
class WebPanel : public EthernetPanel {
 protected:
  void SetUp() override {
    EthernetPanel::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<orvek::test::TemporaryFolder>();
    Open(formats::AddressMode::Fixed);
    // Without an application the panel waits for a download, serving its pages meanwhile.
    ASSERT_TRUE(RunUntilShown({{2, 3, FontSize::Font5x7, "                            "},
                               {5, 4, FontSize::Font10x14, "No setup loaded."},
                               {5, 6, FontSize::Font10x14, "Download application."}},
                              15));
  }

  /// curl's exit status, its output in `name` of the test's folder.
  int Curl(const std::vector<std::string>& arguments, const std::string& name) {
    std::vector<std::string> words = {"curl", "--silent", "--output", Path(name).string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunBeside(words, 20);
  }

  std::filesystem::path Path(const std::string& name) const { return folder_->Get() / name; }

  static std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  /// The data lengths of the segments that the panel sent from port 8080, repeats included.
  std::vector<std::size_t> WebSegments() const {
    std::vector<std::size_t> lengths;
    for (const auto& frame : recorder_.frames) {
      if (frame.size() < 54 || frame[12] != 0x08 || frame[23] != 6) continue;
      if ((frame[34] << 8 | frame[35]) != 8080 || (frame[47] & 0x02)) continue;
      const std::size_t total = std::size_t(frame[16] << 8 | frame[17]);
      if (total > 40) lengths.push_back(total - 40);
    }
    return lengths;
  }

  std::unique_ptr<orvek::test::TemporaryFolder> folder_;
};

constexpr const char* kPanelWeb = "http://192.0.2.10:8080";

TEST_F(WebPanel, SendsAPictureInThirteenPiecesAndServesAfterAGetCutShort) {
  ASSERT_EQ(Curl({std::string(kPanelWeb) + "/aboutus.gif"}, "aboutus.gif"), 0);
  const std::vector<std::uint8_t> picture = Read(Path("aboutus.gif"));
  EXPECT_EQ(picture.size(), 18120u);
  EXPECT_EQ(std::string(picture.begin(), picture.begin() + 6), "GIF89a");
  std::vector<std::size_t> expected = {
      std::string("HTTP/1.1 200 OK\r\nContent-type: image/gif\n\n").size()};
  expected.insert(expected.end(), 12, 1400);
  expected.push_back(1320);
  EXPECT_EQ(WebSegments(), expected);

  // The panel's pieces are lost on their way until the client gives up and closes.
  ASSERT_EQ(network_->Run({"nft", "add table inet cut"}), 0);
  ASSERT_EQ(
      network_->Run({"nft", "add chain inet cut input { type filter hook input priority 0 ; }"}),
      0);
  ASSERT_EQ(network_->Run({"nft", "add rule inet cut input tcp sport 8080 meta length > 500 drop"}),
            0);
  EXPECT_NE(Curl({"--max-time", "2", std::string(kPanelWeb) + "/home.gif"}, "cut.gif"), 0);
  ASSERT_EQ(network_->Run({"nft", "delete table inet cut"}), 0);
  ASSERT_EQ(Curl({"--max-time", "10", std::string(kPanelWeb) + "/home.gif"}, "home.gif"), 0);
  EXPECT_EQ(Read(Path("home.gif")).size(), 14693u) << "the next request is served";
}

TEST_F(WebPanel, AnswersTheFifthPostWithTheValueFourteen) {
  for (int post = 1; post <= 5; ++post) {
    ASSERT_EQ(Curl({"--max-time", "10", "-X", "POST", std::string(kPanelWeb) + "/Kesta/servlet"},
                   "value"),
              0);
  }
  EXPECT_EQ(Read(Path("value")),
            (std::vector<std::uint8_t>{0xAC, 0xED, 0x00, 0x05, 0x77, 0x01, 0x0E}));
}

TEST_F(WebPanel, ShowsItsHomePageInABrowser) {
  const std::filesystem::path shot = Path("home.png");
  std::vector<std::string> browser = {"chromium",
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-sync",
                                      "--disable-component-update",
                                      "--window-size=800,600",
                                      "--user-data-dir=" + Path("profile").string(),
                                      "--screenshot=" + shot.string(),
                                      std::string(kPanelWeb) + "/"};
  // Chromium will not start as root without giving up its sandbox.
  if (geteuid() == 0) browser.insert(browser.begin() + 1, "--no-sandbox");
  ASSERT_EQ(RunBeside(browser, 60, Path("chromium.log")), 0);
  QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  // The page's picture: its title bar's dark blue at the top left, its pale ground below.
  EXPECT_EQ(image.pixelColor(20, 20), QColor(0x1F, 0x4E, 0x79));
  const auto folder = orvek::test::BuildFolder() / "pictures";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(shot, folder / "web_home_in_chromium.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace orvek::firmware::test

// The texts of a project's wizard objects in every display language, written into one
// multilingual text file to be edited outside the program, and read back into the objects they
// came from. Only texts come back: the fonts and colours in the file are for the one who edits it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "studio/model/application.h"

namespace orvek::objects {

/// The languages of a file: the project's, less the tenth, which takes no part.
inline constexpr int kFileLanguages = 9;
inline constexpr std::string_view kLanguageTextSignature = "Language Conversion Utility";

/// What one export or import works with.
struct TextExchangeRequest {
  std::string projectPath;
  std::string outputPath;
  bool import = false;
  int languageCount = 0;
  std::array<std::string, kFileLanguages> languageNames;
  std::array<std::int32_t, kFileLanguages> allowEdit = {};
};

/// A request for the open project's languages and their Allow Edit flags.
TextExchangeRequest ProjectLanguages(const model::Application& app);

/// One text set of one object, as the file holds it.
struct LanguageTextItem {
  std::int32_t number = 0;
  std::uint8_t kind = 0;
  /// By the file's languages; none for an absent or empty text.
  std::array<std::optional<std::u16string>, kFileLanguages> texts;
  std::uint32_t textColour = 0;
  std::uint32_t backColour = 0;
  std::array<std::uint8_t, 92> font = {};  ///< A Windows logical font, for the reader's eyes.
  std::int32_t screen = 0;
  std::uint8_t used = 0;

  bool operator==(const LanguageTextItem&) const = default;
};

/// A file's languages, with their flags, and its items.
struct LanguageTextFile {
  std::vector<std::string> languageNames;
  std::vector<std::int32_t> allowEdit;
  std::vector<LanguageTextItem> items;
};

Bytes WriteLanguageTextFile(const TextExchangeRequest& request,
                            const std::vector<LanguageTextItem>& items);
/// None for bytes that are not such a file: another signature, more than nine languages, a text
/// longer than its kind takes, or counts and lengths that pass the end.
std::optional<LanguageTextFile> ReadLanguageTextFile(ByteView bytes);

/// The results of an export or an import.
enum TextExchangeResult : int {
  kTextsExchanged = 0,
  kNotALanguageTextFile = -1,
  kTextsUnmatched = -2,
  kLanguagesDiffer = -3,
  kTextFileFailed = -4,
};

/// One export or one import over a project.
class LanguageConversion {
 public:
  explicit LanguageConversion(model::Application& app);

  /// Writes the file whole, or leaves the one there as it was and gives `kTextFileFailed`.
  int ExportTexts(const TextExchangeRequest& request);
  /// Reads the file and writes its texts into the objects that they match, each language at
  /// its own place in the project, found by name. A file that cannot be read changes nothing.
  int ImportTexts(const TextExchangeRequest& request);

  /// The items as the project gives them, in the export's order.
  std::vector<LanguageTextItem> CollectObjectTexts() const;
  /// Whether the import changed a text of an object.
  bool TextsChanged() const { return changed_; }

 private:
  model::Application& app_;
  bool changed_ = false;
};

}  // namespace orvek::objects

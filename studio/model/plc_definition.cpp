/*
 * Turns the text of a definition file into a PlcDefinition in one pass from top to bottom, and
 * finds and reads that file in the installation. ParsePlcDefinition takes the sections in a fixed
 * order: a head line, the model lines, the groups of register types, then the special values. A
 * section is found just by where the one before it ended, so lines that are not kept must still be
 * read. Missing fields read as empty instead of failing. The path that FindNewestDefinitionFile
 * returns has the form that ReadPlcDefinition takes.
 */
#include "studio/model/plc_definition.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/text.h"

namespace orvek::model {

namespace {

/// The fields of a line, each without the blanks and tabs around it. The text after the last
/// '|' is not a field.
std::vector<std::string_view> Fields(std::string_view line) {
  // The text "a | b |c" gives "a" and "b". The fields are views into the line, so its text must
  // outlive them.
  std::vector<std::string_view> fields = os::Split(line, '|');
  if (!fields.empty()) fields.pop_back();
  for (std::string_view& field : fields) field = os::Trim(field);
  return fields;
}

std::string_view Field(const std::vector<std::string_view>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string_view();
}

int Count(std::string_view field, int most) {
  // Clamps in 64 bits before narrowing, so a huge number ends at the limit and a negative one at 0
  // instead of wrapping.
  return static_cast<int>(std::clamp<std::int64_t>(os::LeadingInteger(field), 0, most));
}

/// The lines of the text in order; past the end every line is empty.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : lines_(os::Lines(text)) {}
  bool AtEnd() const { return next_ >= lines_.size(); }
  std::string_view Next() { return AtEnd() ? std::string_view() : lines_[next_++]; }
  void Skip(std::size_t count) { next_ = std::min(lines_.size(), next_ + count); }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

/// The most register-type lines that one model may have; a larger count is a damaged file.
constexpr int kMostRegisterTypes = 200;
constexpr int kMostSpecials = 3;

// A part takes five fields from `first` on: one that is not read, then digits, radix, first and
// last value. The digits are a single character, so "4" gives 4 and a letter gives 0. A blank
// radix becomes 0, not the struct's 'D'.
AddressPart ReadPart(const std::vector<std::string_view>& fields, std::size_t first) {
  AddressPart part;
  const std::string_view digits = Field(fields, first + 1);
  const std::string_view radix = Field(fields, first + 2);
  part.radix = radix.empty() ? 0 : radix.front();
  part.digits = digits.empty() ? 0 : (os::IsDigit(digits.front()) ? digits.front() - '0' : 0);
  part.first = std::string(Field(fields, first + 3));
  part.last = std::string(Field(fields, first + 4));
  return part;
}

/// Part 1 may carry a second range after a comma at the same position in both values.
void SplitSecondRange(AddressPart& part) {
  // With "0000,1000" and "0999,1999" the comma is at 4, which leaves 0000 to 0999 and makes 1000
  // to 1999 the second range. The position comes from the first value alone; a last value too
  // short to reach it stays whole and secondLast stays empty. The tails are copied before the
  // resize that drops them.
  const std::size_t comma = part.first.find(',');
  if (comma == std::string::npos) return;
  part.secondFirst = part.first.substr(comma + 1);
  part.first.resize(comma);
  if (comma < part.last.size()) {
    part.secondLast = part.last.substr(std::min(comma + 1, part.last.size()));
    part.last.resize(comma);
  }
}

RegisterType ReadRegisterType(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  RegisterType type;
  type.name = std::string(Field(fields, 0));
  type.description = std::string(Field(fields, 1));
  const std::string_view flag = Field(fields, 2);
  type.flag = flag.empty() ? '2' : flag.front();
  type.prefix = std::string(Field(fields, 3));
  const int parts = Count(Field(fields, 4), 3);
  // Parts start at field 5 and take five fields each, so what follows moves with their number:
  // after two parts, access is field 15, width 16 and the block size 17.
  std::size_t next = 5;
  for (int i = 0; i < parts; ++i, next += 5) type.parts.push_back(ReadPart(fields, next));
  if (!type.parts.empty()) SplitSecondRange(type.parts.front());
  const std::string_view access = Field(fields, next);
  const std::string_view width = Field(fields, next + 1);
  type.access = access.empty() ? '2' : access.front();
  type.width = width.empty() ? '2' : width.front();
  type.maxBlockSizeText = std::string(Field(fields, next + 2));
  return type;
}

std::uint8_t ConvertSpecial(char format, std::string_view text) {
  // The cast keeps the low eight bits, so 'D' with "300" gives 44.
  if (format == 'H') return static_cast<std::uint8_t>(os::LeadingInteger(text, 16));
  if (format == 'D') return static_cast<std::uint8_t>(os::LeadingInteger(text, 10));
  return 0;
}

}  // namespace

int RegisterType::MaxBlockSize() const {
  return static_cast<int>(std::clamp<std::int64_t>(os::LeadingInteger(maxBlockSizeText), 0, 255));
}

std::size_t RegisterType::VaryingPart() const {
  // No parts gives 0 as well, so check that there are parts before using the result as an index.
  if (parts.size() <= 1) return 0;
  if (parts.size() == 2) return parts[1].IsFixed() ? 0 : 1;
  return parts[2].IsFixed() ? 1 : 2;
}

std::array<std::uint8_t, 3> PlcModel::SpecialDefaults() const {
  std::array<std::uint8_t, 3> values = {};
  for (std::size_t i = 0; i < specials.size() && i < values.size(); ++i) {
    values[i] = ConvertSpecial(specials[i].format, specials[i].defaultValue);
  }
  return values;
}

const PlcModel* PlcDefinition::Model(int number) const {
  // The result points into `models` and holds until that vector changes or the definition goes
  // away.
  for (const PlcModel& model : models) {
    if (model.number == number) return &model;
  }
  return nullptr;
}

PlcDefinition ParsePlcDefinition(std::string_view text) {
  PlcDefinition definition;
  LineReader lines(text);
  const std::vector<std::string_view> head = Fields(lines.Next());
  const std::string_view flag = Field(head, 2);
  definition.specialDataFlag = flag.empty() ? '0' : flag.front();

  const int modelLines =
      static_cast<int>(std::max<std::int64_t>(0, os::LeadingInteger(lines.Next())));
  for (int i = 0; i < modelLines && !lines.AtEnd(); ++i) {
    const std::vector<std::string_view> fields = Fields(lines.Next());
    // Models past the 25th are dropped, but their lines are still read so that the register groups
    // are found where they start.
    if (definition.models.size() == 25) continue;
    PlcModel model;
    // The number is the line's position and not a value from the line; the later sections refer to
    // models by it.
    model.number = i + 1;
    model.name = std::string(Field(fields, 1).substr(0, 49));
    const std::string_view length = Field(fields, 2);
    model.registerLength = length.empty() ? '0' : length.front();
    definition.models.push_back(std::move(model));
  }
  lines.Skip(1);

  for (std::size_t group = 0; group < static_cast<std::size_t>(modelLines) && !lines.AtEnd();
       ++group) {
    const std::vector<std::string_view> fields = Fields(lines.Next());
    const int number = static_cast<int>(os::LeadingInteger(Field(fields, 0)));
    const int count = Count(Field(fields, 1), kMostRegisterTypes);
    // Pointers into `models` stay valid from here on, since no model is added after the first
    // loop. An unknown number leaves this null, and the group's lines are read and dropped to stay
    // in step with the next group.
    PlcModel* model = nullptr;
    for (PlcModel& candidate : definition.models) {
      if (candidate.number == number) model = &candidate;
    }
    for (int i = 0; i < count && !lines.AtEnd(); ++i) {
      const std::string_view line = lines.Next();
      if (model != nullptr) model->registerTypes.push_back(ReadRegisterType(line));
    }
  }

  definition.specialCount = Count(lines.Next(), 99);
  // A block is a line with the model's number, then specialCount lines. Each round reads at least
  // the number's line, so the loop ends even when specialCount is 0.
  while (!lines.AtEnd()) {
    const int number = static_cast<int>(os::LeadingInteger(lines.Next()));
    PlcModel* model = nullptr;
    for (PlcModel& candidate : definition.models) {
      // The first block with entries for a model wins; a repeated one is read and dropped.
      if (candidate.number == number && candidate.specials.empty()) model = &candidate;
    }
    for (int i = 0; i < definition.specialCount && !lines.AtEnd(); ++i) {
      const std::vector<std::string_view> fields = Fields(lines.Next());
      if (model == nullptr || i >= kMostSpecials) continue;
      const std::string_view format = Field(fields, 2);
      model->specials.push_back({.label = std::string(Field(fields, 0)),
                                 .maxDigits = Count(Field(fields, 1), 99),
                                 .format = format.empty() ? 'D' : format.front(),
                                 .low = std::string(Field(fields, 3)),
                                 .high = std::string(Field(fields, 4)),
                                 .defaultValue = std::string(Field(fields, 5))});
    }
  }
  return definition;
}

Refusal CannotOpenPlcFile() { return Failure("Cannot open PLC file"); }

Refusal CannotOpenPlcFile(std::string_view path) {
  return Failure("Can't open PLC file : " + std::string(path));
}

Result<PlcDefinition> ReadPlcDefinition(const os::Installation& installation,
                                        std::string_view path) {
  const Result<std::string> text = os::ReadTextFile(installation.Resolve(path));
  // Only reading can fail here; a damaged text still gives a definition.
  if (!text) return CannotOpenPlcFile();
  return ParsePlcDefinition(*text);
}

Result<std::string> FindNewestDefinitionFile(const os::Installation& installation, int driver) {
  int newest = -1;
  for (const Path& file : installation.Find(os::Format("..\\plc\\%04d_*.plc", driver))) {
    const std::string name = file.filename().string();
    // In "0009_001.plc" the version starts at index 5, after the driver's four digits and the
    // underscore. The size test comes first because name[5] needs six characters.
    if (name.size() <= 5 || !os::IsDigit(name[5])) continue;
    const std::int64_t version = os::LeadingInteger(std::string_view(name).substr(5));
    // A larger version would not fit the three digits of the returned name.
    if (version <= 999) newest = std::max<int>(newest, static_cast<int>(version));
  }
  if (newest < 0) return CannotOpenPlcFile();
  return os::Format("..\\plc\\%04d_%03d.plc", driver, newest);
}

}  // namespace orvek::model

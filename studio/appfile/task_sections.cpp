/*
 * Converts task lists and key records between the model and the bytes of the application file.
 * `FieldsOf` names the parameters of a task, and both `TaskWriter` and `TaskReader` walk that one
 * table, so a change to it moves both directions together. How a field looks in bytes depends on
 * the generation, and there each branch of the writer needs its twin in the reader. Lengths stand
 * before what they count, so the writers build the variable part beside the output first. The
 * readers cut the input to the stated length and work inside that piece.
 */
#include "studio/appfile/task_sections.h"

#include <bit>
#include <cmath>
#include <span>

#include "formats/key_records.h"
#include "formats/task_records.h"
#include "studio/objects/object_records.h"

namespace orvek::appfile {

using formats::TaskCode;

namespace {

/// The parameters of a task, in the order in which they stand after its head.
enum class Field : std::uint8_t {
  ParameterA,  ///< A tag read and written: a `TagParameter`, or 4 bytes on older models.
  ParameterB,
  StoredA,  ///< A tag written: a `StoredTagReference`, or 4 bytes.
  StoredB,
  OperandB,  ///< A tag read: a `TagReference`, or 4 bytes.
  // The format and the number, in one of three layouts.
  Constant,
  Value16,       ///< `value`, in two bytes.
  GroupAndPort,  ///< `value` and `port`, a byte each.
  Delay,         ///< The unit, a zero on newer ids, then the time.
  // `value`, three more values, the padded name, then two zeros on EV3 and one on older models.
  LadderBlock,
  Popup,  ///< The screen, then four zeros.
  // A field of its own, since what follows the tag depends on the tag's kind and on the task's
  // contents.
  Wait,
};

/// The fields of a code and sub-code, and of a wait its variable end.
std::span<const Field> FieldsOf(TaskCode code, std::uint8_t subCode) {
  using enum Field;
  // Static, because the returned span only points at the array and has to stay valid after the
  // call.
  static constexpr Field kScreen[] = {Value16};
  static constexpr Field kWrite[] = {StoredA, Constant};
  static constexpr Field kWithConstant[] = {ParameterA, Constant};
  static constexpr Field kTwoTags[] = {ParameterA, ParameterB};
  static constexpr Field kOneTag[] = {ParameterA};
  static constexpr Field kValue[] = {Value16};
  static constexpr Field kPrintGroup[] = {GroupAndPort};
  static constexpr Field kDelay[] = {Delay};
  static constexpr Field kWait[] = {Wait};
  static constexpr Field kLadder[] = {LadderBlock};
  static constexpr Field kPlcBlock[] = {StoredA, StoredB, Value16};
  static constexpr Field kPanelBlock[] = {StoredA, OperandB, Value16};
  static constexpr Field kClock[] = {StoredA, Value16};
  static constexpr Field kPopup[] = {Popup};
  switch (code) {
    case TaskCode::GoToScreen:
      return subCode == 0 ? std::span<const Field>(kScreen) : std::span<const Field>();
    case TaskCode::Write:
      return kWrite;
    case TaskCode::Add:
    case TaskCode::Subtract:
      // Sub-code 0 takes a constant as the second operand, any other a second tag.
      return subCode == 0 ? std::span<const Field>(kWithConstant)
                          : std::span<const Field>(kTwoTags);
    case TaskCode::Bit:
    case TaskCode::CopyToDevice:
      return kOneTag;
    case TaskCode::Copy:
    case TaskCode::Swap:
      return kTwoTags;
    case TaskCode::StepClock:
      return kValue;
    case TaskCode::Delay:
      return kDelay;
    case TaskCode::Wait:
      return kWait;
    case TaskCode::KeyFunction:
      switch (static_cast<formats::KeyFunction>(subCode)) {
        case formats::KeyFunction::StartLoggerGroup:
        case formats::KeyFunction::StopLoggerGroup:
        case formats::KeyFunction::ScrollTrendLeft:
        case formats::KeyFunction::ScrollTrendRight:
          return kValue;
        case formats::KeyFunction::StartPrintingGroup:
        case formats::KeyFunction::StopPrintingGroup:
          return kPrintGroup;
        default:
          return {};
      }
    case TaskCode::RunLadderBlock:
      return kLadder;
    case TaskCode::CopyPlcBlockToPanel:
      return kPlcBlock;
    case TaskCode::CopyPanelBlock:
      return kPanelBlock;
    case TaskCode::CopyClockToPlc:
      return kClock;
    case TaskCode::GoToPopup:
      return kPopup;
    // A code without an entry has no parameters: the writer puts out just code and sub-code, and
    // the reader leaves any further bytes of the entry alone.
    default:
      return {};
  }
}

/// The constant's value bits: a float where the type says so, else an integer.
std::uint32_t ConstantBits(double value, bool isFloat) {
  // 1.5 as a float becomes 0x3FC00000. As an integer 2.5 is rounded to 3, and -1 becomes
  // 0xFFFFFFFF.
  if (isFloat) return std::bit_cast<std::uint32_t>(static_cast<float>(value));
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(value)));
}

double ConstantValue(std::uint32_t bits, bool isFloat) {
  if (isFloat) return std::bit_cast<float>(bits);
  // The cast to a signed type brings negative numbers back; without it 0xFFFFFFFF would read as
  // 4294967295 rather than -1.
  return static_cast<std::int32_t>(bits);
}

// The constant of a task and the limit of a wait take their type codes from different
// enumerations, so each is compared with its own value.
constexpr std::uint8_t kFloatConstant = static_cast<std::uint8_t>(formats::ConstantType::Float);
constexpr std::uint8_t kFloatNumber = static_cast<std::uint8_t>(formats::NumberType::Float);

// Writes the parameters of one task, without the length and codes before them, which
// `WriteTaskList` adds. It holds references to the context and the output and is meant to live for
// a single entry.
class TaskWriter {
 public:
  TaskWriter(WriteContext& context, const model::Screen* screen, ByteWriter& out)
      : context_(context),
        screen_(screen),
        out_(out),
        ev3_(context.generation.ev3),
        newer_(context.generation.newerIds) {}

  void WriteTaskEntry(const model::Task& task) {
    for (const Field field : FieldsOf(task.code, task.subCode)) Put(field, task);
  }

 private:
  // For a tag that is read and written. On EV3 the record depends on the screen too; older models
  // use one form of reference for each kind of access.
  void Parameter(model::TagId tag) {
    if (ev3_)
      out_.Record(context_.Parameter(tag, screen_));
    else
      out_.Record(context_.Older(tag));
  }
  void Stored(model::TagId tag) {
    if (ev3_)
      out_.Record(context_.Stored(tag));
    else
      out_.Record(context_.Older(tag));
  }

  void Put(Field field, const model::Task& task) {
    switch (field) {
      case Field::ParameterA:
        return Parameter(task.tagA);
      case Field::ParameterB:
        return Parameter(task.tagB);
      case Field::StoredA:
        return Stored(task.tagA);
      case Field::StoredB:
        return Stored(task.tagB);
      case Field::OperandB:
        if (ev3_)
          out_.Record(context_.Operand(task.tagB, screen_));
        else
          out_.Record(context_.Older(task.tagB));
        return;
      case Field::Constant:
        return Constant(task);
      case Field::Value16:
        return out_.U16(static_cast<std::uint16_t>(task.value));
      case Field::GroupAndPort:
        out_.U8(static_cast<std::uint8_t>(task.value));
        return out_.U8(task.port);
      case Field::Delay:
        out_.U8(task.option);
        // The reader skips this byte under the same condition; the two have to agree, or the time
        // is read from the wrong place.
        if (newer_) out_.U8(0);
        return out_.U16(static_cast<std::uint16_t>(task.value));
      case Field::LadderBlock:
        out_.U32(static_cast<std::uint32_t>(task.value));
        for (int i = 0; i < 3; ++i) out_.U32(static_cast<std::uint32_t>(task.values[i]));
        out_.PaddedText(task.text, formats::kLadderBlockNameLength);
        return out_.Fill(ev3_ ? 2 : 1);
      case Field::Popup:
        out_.U16(static_cast<std::uint16_t>(task.value));
        return out_.Fill(4);
      case Field::Wait:
        return Wait(task);
    }
  }

  // Six bytes on EV3 (format, 1, 32 bits), four with newer ids (format, 0, 16 bits) and three on
  // the oldest models, where the number comes before the format.
  void Constant(const model::Task& task) {
    if (ev3_) {
      out_.U8(task.valueFormat);
      out_.U8(1);
      return out_.U32(ConstantBits(task.constant, task.valueFormat == kFloatConstant));
    }
    const auto value = static_cast<std::uint16_t>(std::lround(task.constant));
    if (newer_) {
      out_.U8(task.valueFormat);
      out_.U8(0);
      return out_.U16(value);
    }
    out_.U16(value);
    out_.U8(task.valueFormat);
  }

  void Wait(const model::Task& task) {
    // For a wait, `valueFormat` is a flag: nonzero compares with `tagB`, zero with a fixed number.
    const bool withTag = task.valueFormat != 0;
    if (ev3_) {
      Parameter(task.tagA);
      out_.U8(task.option);
      out_.U8(1);
      out_.U8(withTag ? 1 : 0);
      // Written in both cases, so that the limit starts at the same place whether it is a tag or a
      // number.
      out_.U8(task.waitValueFormat);
      if (withTag) return Parameter(task.tagB);
      return out_.U32(ConstantBits(task.constant, task.waitValueFormat == kFloatNumber));
    }
    const model::Tag* tag = context_.app.FindTag(task.tagA);
    const model::NetworkNode* node = tag == nullptr ? nullptr : context_.app.GetTagNode(*tag);
    // An unknown tag counts as no register and so gets the short form.
    const bool isRegister = tag != nullptr && tag->kind == formats::DataKind::Register;
    Stored(task.tagA);
    // The top bit tells that the tag lies on a PLC node: option 2 is written as 0x82 there and as
    // 0x02 elsewhere. The reader masks it off again.
    out_.U8(static_cast<std::uint8_t>(task.option | (node != nullptr && node->IsPlc() ? 0x80 : 0)));
    // With newer ids a zero fills the place that the flag byte takes for a register.
    if (newer_ && !isRegister) out_.U8(0);
    if (!isRegister) return;
    out_.U8(withTag ? 1 : 0);
    if (withTag) return Stored(task.tagB);
    // The older form takes its limit from `value`, not from `constant` as EV3 does.
    out_.U16(static_cast<std::uint16_t>(task.value));
  }

  WriteContext& context_;
  const model::Screen* screen_;
  ByteWriter& out_;
  bool ev3_;
  bool newer_;
};

class TaskReader {
 public:
  // EV3 files before revision 8 kept the entries of the older models, their tags by node address
  // with the port in its top bits.
  TaskReader(ReadContext& context, ByteReader& in)
      : context_(context),
        in_(in),
        ev3_(context.PortsStand()),
        newer_(context.generation.newerIds) {}

  // `task` must already have its code and sub-code, which choose the fields. Most reads in `Take`
  // are not checked one by one; the test at the end catches an entry too short for its fields.
  Status Read(model::Task& task) {
    for (const Field field : FieldsOf(task.code, task.subCode)) ORVEK_TRY(Take(field, task));
    if (!in_.Ok()) return Damaged();
    return {};
  }

 private:
  // Finds the model's tag for a stored reference. A reference of zeros that matches nothing means
  // that no tag was chosen and leaves `tag` as it was; any other without a match makes the file
  // damaged.
  Status Tag(model::TagId& tag, bool parameter, bool withPort = true) {
    std::optional<model::TagId> found;
    bool none = false;
    if (ev3_) {
      const auto stored = in_.Record<formats::StoredTagReference>();
      // The panel's reference behind the stored one is passed over; the tag is found from the
      // stored one alone.
      if (parameter) in_.Skip(sizeof(formats::TagReference));
      none = stored.port == formats::Port::Own && stored.nodeAddress == 0 && stored.block == 0 &&
             stored.tag == 0;
      found = context_.FindTag(stored);
    } else {
      const auto older = in_.Record<formats::OlderTagReference>();
      none = older.nodeAddress == 0 && older.block == 0 && older.tag == 0;
      found = context_.FindOlderTag(older, withPort);
    }
    if (!in_.Ok()) return Damaged();
    if (found)
      tag = *found;
    else if (!none)
      return Damaged();
    return {};
  }

  Status Take(Field field, model::Task& task) {
    switch (field) {
      case Field::ParameterA:
        return Tag(task.tagA, true);
      case Field::ParameterB:
        return Tag(task.tagB, true);
      case Field::StoredA:
        // The flag matters only for older references: for this one code the tag is looked up
        // without regard to the port.
        return Tag(task.tagA, false, task.code != TaskCode::CopyPlcBlockToPanel);
      case Field::StoredB:
        return Tag(task.tagB, false);
      case Field::OperandB:
        // The panel's own reference; the tag itself is named by none of the file's positions.
        in_.Skip(ev3_ ? sizeof(formats::TagReference) : sizeof(formats::OlderTagReference));
        return {};
      case Field::Constant:
        // The same three layouts as in `TaskWriter::Constant`; a change to one needs the other.
        if (ev3_) {
          task.valueFormat = in_.U8();
          in_.Skip(1);
          task.constant = ConstantValue(in_.U32(), task.valueFormat == kFloatConstant);
        } else if (newer_) {
          task.valueFormat = in_.U8();
          in_.Skip(1);
          task.constant = in_.U16();
        } else {
          task.constant = in_.U16();
          task.valueFormat = in_.U8();
        }
        return {};
      case Field::Value16:
        task.value = in_.U16();
        return {};
      case Field::GroupAndPort:
        task.value = in_.U8();
        task.port = in_.U8();
        return {};
      case Field::Delay:
        task.option = in_.U8();
        if (newer_) in_.Skip(1);
        task.value = in_.U16();
        return {};
      case Field::LadderBlock:
        task.value = in_.I32();
        for (int i = 0; i < 3; ++i) task.values[i] = in_.I32();
        task.text = in_.PaddedText(formats::kLadderBlockNameLength);
        in_.Skip(ev3_ ? 2 : 1);
        return {};
      case Field::Popup:
        task.value = in_.U16();
        in_.Skip(4);
        return {};
      case Field::Wait:
        return Wait(task);
    }
    return {};
  }

  Status Wait(model::Task& task) {
    if (ev3_) {
      // The tag comes first because the older form below needs its kind to know how many bytes
      // follow.
      ORVEK_TRY(Tag(task.tagA, true));
      task.option = in_.U8();
      in_.Skip(1);
      task.valueFormat = in_.U8() != 0 ? 1 : 0;
      task.waitValueFormat = in_.U8();
      if (task.valueFormat != 0) return Tag(task.tagB, true);
      task.constant = ConstantValue(in_.U32(), task.waitValueFormat == kFloatNumber);
      return {};
    }
    ORVEK_TRY(Tag(task.tagA, false));
    // Looks at the project's own tags, so these have to be in place before any task list is read.
    const model::Tag* tag = context_.app.FindTag(task.tagA);
    const bool isRegister = tag != nullptr && tag->kind == formats::DataKind::Register;
    // Drops the PLC mark that the writer puts in the top bit; 0x82 gives option 2.
    task.option = in_.U8() & 0x7F;
    if (newer_ && !isRegister) in_.Skip(1);
    if (!isRegister) return {};
    // Any nonzero byte becomes 1, so the model holds just 0 or 1 here.
    task.valueFormat = in_.U8() != 0 ? 1 : 0;
    if (task.valueFormat != 0) return Tag(task.tagB, false);
    task.value = in_.U16();
    return {};
  }

  ReadContext& context_;
  ByteReader& in_;
  bool ev3_;
  bool newer_;
};

}  // namespace

void WriteTaskList(WriteContext& context, const model::TaskList& tasks, const model::Screen* screen,
                   ByteWriter& out) {
  const bool newer = context.generation.newerIds;
  for (const model::Task& task : tasks) {
    // The length byte stands before the parameters, so they are gathered apart and appended once
    // their size is known.
    ByteWriter parameters = Beside(out);
    TaskWriter(context, screen, parameters).WriteTaskEntry(task);
    // The length counts from the code on.
    out.U8(static_cast<std::uint8_t>(2 + parameters.Size()));
    // This zero is not part of the length. A `GoToScreen` with sub-code 0 has two parameter bytes
    // and a length of 4, yet takes six bytes with newer ids.
    if (newer) out.U8(0);
    out.U8(static_cast<std::uint8_t>(task.code));
    out.U8(task.subCode);
    Append(out, parameters);
  }
}

Status ReadTaskList(ReadContext& context, ByteReader& in, std::size_t count,
                    model::TaskList& tasks) {
  const bool newer = context.generation.newerIds;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = in.U8();
    if (newer) in.Skip(1);
    // Each task is read from its own piece, so it can't run into the next one, and the list goes
    // on at the right place even when an entry is longer than its fields.
    ByteReader entry(in.Take(length));
    // Two bytes are the least an entry can have: the code and the sub-code.
    if (!in.Ok() || length < 2) return Damaged();
    model::Task task;
    task.code = static_cast<TaskCode>(entry.U8());
    task.subCode = entry.U8();
    // Codes past the last known one are refused, and so is `MultiStateKey`, which is not accepted
    // as an entry of a list.
    if (task.code > TaskCode::GoToPopup || task.code == TaskCode::MultiStateKey) return Damaged();
    ORVEK_TRY(TaskReader(context, entry).Read(task));
    tasks.push_back(std::move(task));
  }
  // The count and the byte length of the list have to agree; bytes left over mean that one of them
  // is wrong.
  if (!in.AtEnd()) return Damaged();
  return {};
}

void WriteKeyRecord(WriteContext& context, const model::KeyTaskLists& key,
                    const model::Screen* screen, ByteWriter& out) {
  // The lengths and counts of the lists and the record's own length are filled in below, once the
  // lists have been written.
  formats::KeyRecord record{
      .keyCode = key.keyCode, .kind = key.kind, .option = static_cast<std::uint16_t>(key.option)};
  ByteWriter lists = Beside(out);
  record.lists = objects::WriteKeyTaskLists(
      lists, key.lists,
      [&context, screen](const model::TaskList& tasks, ByteWriter& to) {
        WriteTaskList(context, tasks, screen, to);
      },
      [&context](std::size_t value, std::string_view what) {
        return context.limits.Word(value, FieldLimits::Need::File, what);
      });
  // Counts what follows the length field itself: the rest of the fixed record and the lists. A key
  // with empty lists therefore has the smallest length that `ReadKeyRecord` accepts.
  record.length = static_cast<std::uint32_t>(sizeof record - sizeof record.length + lists.Size());
  out.Record(record);
  Append(out, lists);
}

Status ReadKeyRecord(ReadContext& context, ByteReader& in, model::KeyList& keys) {
  const auto record = in.Record<formats::KeyRecord>();
  // Also keeps the subtraction in the next step from wrapping round to a huge size.
  if (!in.Ok() || record.length < sizeof record - sizeof record.length) return Damaged();
  ByteReader lists(in.Take(record.length - (sizeof record - sizeof record.length)));
  if (!in.Ok()) return Damaged();
  model::KeyTaskLists key{
      .keyCode = record.keyCode, .kind = record.kind, .option = record.option.Get()};
  // The lists lie one after another in the order of the phases, each with its own byte length and
  // task count in the record.
  for (unsigned phase = 0; phase < formats::kKeyPhases; ++phase) {
    ByteReader list(lists.Take(record.lists.lengths[phase]));
    if (!lists.Ok()) return Damaged();
    ORVEK_TRY(ReadTaskList(context, list, record.lists.counts[phase], key.lists[phase]));
  }
  if (!lists.AtEnd()) return Damaged();
  // Added only after the whole record has been read, so a damaged one leaves `keys` unchanged.
  keys.push_back(std::move(key));
  return {};
}

}  // namespace orvek::appfile

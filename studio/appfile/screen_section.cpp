#include "studio/appfile/screen_section.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "formats/older_records.h"
#include "formats/screen_record.h"
#include "platform/os/text.h"
#include "raster/palette.h"
#include "studio/appfile/node_sections.h"
#include "studio/appfile/task_sections.h"
#include "studio/model/product.h"
#include "studio/model/used_blocks.h"
#include "studio/objects/object_pictures.h"

namespace orvek::appfile {

using formats::ObjectTypeCode;
using Need = FieldLimits::Need;

namespace {

bool KeysStand(const model::ScreenObject& object, model::TouchKeyPlace place) {
  return object.TouchKeysPlace() == place;
}

/// 0xRRGGBB, as the screen keeps its background.
raster::Rgb ToRgb(std::uint32_t colour) {
  return raster::MakeRgb(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}
std::uint32_t FromRgb(raster::Rgb rgb) {
  return static_cast<std::uint32_t>(raster::RedOf(rgb) << 16 | raster::GreenOf(rgb) << 8 |
                                    raster::BlueOf(rgb));
}

/// A screen's background from its code; a grey model's white reads as the white that it was saved
/// from, not as its lightest grey.
std::uint32_t StoredBackground(raster::ColourModel colours, raster::Colour code) {
  if (code == raster::WhiteOf(colours)) return 0xFFFFFF;
  return FromRgb(raster::PaletteIndexToRgb(colours, code));
}

formats::PrintMode StoredPrintMode(formats::PrintMode mode) {
  const auto value = static_cast<unsigned>(mode);
  return value <= 2 ? mode : formats::PrintMode::Other;
}

/// The objects' places: their numbers in drawing order and the chains of their groups.
std::vector<ObjectPlace> PlacesOf(const model::Screen& screen, FieldLimits& limits) {
  const std::size_t count = screen.objects.size();
  std::vector<ObjectPlace> places(count);
  std::map<std::uint32_t, std::size_t> lastOfGroup;
  for (std::size_t i = 0; i < count; ++i) {
    places[i].number = limits.Word(i + 1, Need::File, "The objects of a screen");
    const std::uint32_t group = screen.objects[i]->group;
    if (group == model::kNoGroup) continue;
    if (const auto last = lastOfGroup.find(group); last != lastOfGroup.end()) {
      places[last->second].nextInGroup = places[i].number;
    }
    lastOfGroup[group] = i;
  }
  return places;
}

/// A popup's area, whose corners must fit the record's 16-bit fields.
formats::StoredRect StoredArea(const raster::Rect& area, FieldLimits& limits) {
  const auto fits = [](int corner) { return corner >= INT16_MIN && corner <= INT16_MAX; };
  if (!fits(area.left) || !fits(area.top) || !fits(area.right) || !fits(area.bottom)) {
    limits.Refuse(
        Failure(os::Format("The popup area of a screen, %d %d %d %d, lies outside what "
                           "the file can hold.",
                           area.left, area.top, area.right, area.bottom)));
  }
  return {static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top),
          static_cast<std::int16_t>(area.right), static_cast<std::int16_t>(area.bottom)};
}

class ScreenWriter {
 public:
  ScreenWriter(WriteContext& context, const model::Screen& screen, ByteWriter& out)
      : context_(context), screen_(screen), out_(out), places_(PlacesOf(screen, context.limits)) {}

  void WriteScreen() {
    const Generation& generation = context_.generation;
    ByteWriter associated = Beside(out_);
    if (screen_.associatedScreen) associated.U16(*screen_.associatedScreen);
    ByteWriter blocks = Beside(out_);
    WriteBlockList(context_, model::ScreenUsedBlocks(context_.app, screen_), blocks);
    ByteWriter objects = Beside(out_);
    WriteObjects(objects);
    std::array<ByteWriter, model::kScreenPhases> lists = {Beside(out_), Beside(out_), Beside(out_)};
    for (int phase = 0; phase < model::kScreenPhases; ++phase) {
      WriteTaskList(context_, screen_.taskLists[phase], &screen_, lists[phase]);
    }
    ByteWriter keys = Beside(out_);
    int keyCount = 0;
    int keypadCount = 0;
    std::size_t keypadLength = 0;
    if (generation.touch) {
      keyCount += WriteTouchKeys(keys);
      if (model::IsTouchScreenModelWithKeys(context_.generation.id)) {
        const std::size_t before = keys.Size();
        for (const model::KeyTaskLists& key : screen_.keys) {
          WriteKeyRecord(context_, key, &screen_, keys);
        }
        keypadCount = screen_.CountLocalKeys();
        keypadLength = keys.Size() - before;
        keyCount += keypadCount;
      }
    } else {
      for (const model::KeyTaskLists& key : screen_.keys) {
        WriteKeyRecord(context_, key, &screen_, keys);
      }
      keyCount = screen_.CountLocalKeys();
      if (model::IsModel720Family(generation.id)) {
        // The keypad-only member of the family counts its local keys here too.
        keypadCount = keyCount;
        keypadLength = keys.Size();
      }
    }

    formats::ScreenRecord head;
    FieldLimits& limits = context_.limits;
    head.number = screen_.number;
    head.password = screen_.password;
    const unsigned objectCount = static_cast<unsigned>(screen_.objects.size());
    if (objectCount > formats::ScreenRecord::kMaxObjects) {
      limits.Refuse(
          Failure(os::Format("The objects of a screen are %u, more than the file can hold (%u).",
                             objectCount, formats::ScreenRecord::kMaxObjects)));
    }
    head.SetObjectCountAndPrintMode(objectCount & formats::ScreenRecord::kMaxObjects,
                                    StoredPrintMode(screen_.printMode));
    head.keyCount = limits.Word(keyCount, Need::File, "The keys of a screen");
    head.beforeTaskCount = limits.Byte(screen_.taskLists[0].size(), Need::File,
                                       "The before-showing tasks of a screen");
    // A grey model's code is its grey level, as its objects' colours are.
    head.background =
        model::IsLargeScreenModel(generation.id)
            ? raster::ColourCodeOf(objects::ColoursOf(generation.id), ToRgb(screen_.background))
            : formats::ScreenRecord::kMonochromeBackground;
    head.whileTaskCount =
        limits.Word(screen_.taskLists[1].size(), Need::File, "The while-showing tasks of a screen");
    head.afterTaskCount =
        limits.Word(screen_.taskLists[2].size(), Need::File, "The after-hiding tasks of a screen");
    head.objectsLength = static_cast<std::uint32_t>(objects.Size());
    head.keysLength = static_cast<std::uint32_t>(keys.Size());
    head.beforeTasksLength =
        limits.Word(lists[0].Size(), Need::File, "The bytes of a screen's task list");
    head.whileTasksLength =
        limits.Word(lists[1].Size(), Need::File, "The bytes of a screen's task list");
    head.afterTasksLength =
        limits.Word(lists[2].Size(), Need::File, "The bytes of a screen's task list");
    head.dataEntryCount =
        limits.Byte(screen_.CountDataEntries(), Need::Panel, "The data entries of a screen");
    head.blockListLength =
        limits.Word(blocks.Size(), Need::File, "The bytes of a screen's block list");
    head.associatedCount = screen_.associatedScreen ? 1 : 0;
    head.isPopup = screen_.number > formats::kLoginScreen ? (screen_.IsPopup() ? 1 : 0) : 0;
    head.popupArea = StoredArea(screen_.popupArea, limits);
    head.printColumns =
        limits.Word(screen_.printColumns, Need::Panel, "The print columns of a screen");
    head.printCharacters =
        limits.Word(screen_.printCharacters, Need::Panel, "The print characters of a screen");
    if (model::IsModel720Family(generation.id)) {
      head.keypadKeyCount = limits.Word(keypadCount, Need::File, "The keypad keys of a screen");
      head.keypadKeysLength =
          limits.Word(keypadLength, Need::File, "The bytes of a screen's keypad keys");
    }
    head.waitFlagIsValid = 1;
    head.waitForPlcData = screen_.waitForPlcData ? 1 : 0;

    const std::size_t rest = associated.Size() + blocks.Size() + objects.Size() + lists[0].Size() +
                             lists[1].Size() + lists[2].Size() + keys.Size();
    WriteHead(head, rest);
    for (const ByteWriter* part :
         {&associated, &blocks, &objects, &lists[0], &lists[1], &lists[2], &keys}) {
      Append(out_, *part);
    }
  }

 private:
  void WriteHead(formats::ScreenRecord head, std::size_t rest) {
    const Generation& generation = context_.generation;
    if (generation.ev3) {
      head.length = static_cast<std::uint32_t>(sizeof head - sizeof head.length + rest);
      out_.Record(head);
      return;
    }
    // The older heads give the object count and the print mode a byte each.
    formats::ScreenRecord older = head;
    const std::uint16_t countAndMode = static_cast<std::uint16_t>(
        (head.ObjectCount() & 0xFF) | static_cast<unsigned>(head.Printing()) << 8);
    older.objectCountAndPrintMode = countAndMode;
    if (head.ObjectCount() > 0xFF)
      context_.limits.Fit(head.ObjectCount(), 1, Need::File, "The objects of a screen");
    if (generation.newerIds) {
      older.length =
          static_cast<std::uint32_t>(formats::kOlderScreenHeadSize - sizeof head.length + rest);
      out_.Put(ByteView(BytesOf(older)).first(formats::kOlderScreenHeadSize));
      return;
    }
    const std::size_t size = formats::kOldestScreenHeadStart + sizeof(formats::OldestScreenHeadEnd);
    older.length = static_cast<std::uint32_t>(size - sizeof head.length + rest);
    out_.Put(ByteView(BytesOf(older)).first(formats::kOldestScreenHeadStart));
    out_.Record(formats::OldestScreenHeadEnd{.dataEntryCount = head.dataEntryCount,
                                             .blockListLength = head.blockListLength,
                                             .associatedCount = head.associatedCount});
  }

  ObjectWriting Writing(std::size_t index) const {
    WriteContext& context = context_;
    const model::Screen* screen = &screen_;
    return ObjectWriting{
        .app = context_.app,
        .screen = screen_,
        .place = places_[index],
        .storedReference = [&context](model::TagId tag) { return context.Stored(tag); },
        .tagReference = [&context,
                         screen](model::TagId tag) { return context.Operand(tag, screen); },
        .olderReference = [&context](model::TagId tag) { return context.Older(tag); },
        .writeTasks = [&context, screen](
                          const model::TaskList& tasks,
                          ByteWriter& out) { WriteTaskList(context, tasks, screen, out); },
        .word =
            [&context](std::size_t value, std::string_view what) {
              return context.limits.Word(value, FieldLimits::Need::File, what);
            },
        .refuse = [&context](Refusal refusal) { context.limits.Refuse(std::move(refusal)); }};
  }

  void WriteObjects(ByteWriter& out) {
    const model::ObjectList& objects = screen_.objects;
    for (const bool entries : {true, false}) {
      for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsDataEntry() != entries) continue;
        context_.objects.WriteRecord(*objects[i], Writing(i), out);
      }
    }
  }

  int WriteTouchKeys(ByteWriter& out) {
    const model::ObjectList& objects = screen_.objects;
    int count = 0;
    if (context_.generation.ev3) {
      for (std::size_t i = 0; i < objects.size(); ++i) {
        if (KeysStand(*objects[i], model::TouchKeyPlace::WithEntries)) {
          count += context_.objects.WriteTouchKeys(*objects[i], Writing(i), out);
        }
      }
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (KeysStand(*objects[i], model::TouchKeyPlace::InObjectOrder)) {
        count += context_.objects.WriteTouchKeys(*objects[i], Writing(i), out);
      }
    }
    return count;
  }

  WriteContext& context_;
  const model::Screen& screen_;
  ByteWriter& out_;
  std::vector<ObjectPlace> places_;
};

}  // namespace

bool WritesKeypadKeys(const Generation& generation) {
  return !generation.touch || model::IsModel720Family(generation.id);
}

void WriteKeySection(WriteContext& context, ByteWriter& out) {
  if (!WritesKeypadKeys(context.generation)) return;
  for (const model::KeyTaskLists& key : context.app.globalKeys) {
    WriteKeyRecord(context, key, nullptr, out);
  }
}

Status ReadKeySection(ReadContext& context, ByteReader& in, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    ORVEK_TRY(ReadKeyRecord(context, in, context.app.globalKeys));
  }
  if (!in.AtEnd()) return Damaged();
  return {};
}

void WriteScreenSection(WriteContext& context, ByteWriter& out) {
  for (const model::Screen& screen : context.app.screens) {
    ScreenWriter(context, screen, out).WriteScreen();
  }
}

namespace {

class ScreenReader {
 public:
  ScreenReader(ReadContext& context, ByteReader& in) : context_(context), in_(in) {}

  Status ReadScreen() {
    const Generation& generation = context_.generation;
    formats::ScreenRecord head;
    head.waitFlagIsValid = 0;
    std::size_t headSize = sizeof head;
    if (!generation.ev3 || context_.revision < formats::kFirstRevisionWithLongScreenHead)
      headSize = formats::kOlderScreenHeadSize;
    if (!generation.newerIds) {
      headSize = formats::kOldestScreenHeadStart + sizeof(formats::OldestScreenHeadEnd);
    }
    const ByteView bytes = in_.Take(headSize);
    if (!in_.Ok()) return Damaged();
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(&head));
    if (!generation.newerIds) {
      const auto end = formats::RecordAt<formats::OldestScreenHeadEnd>(
          bytes.data() + formats::kOldestScreenHeadStart);
      head.dataEntryCount = end.dataEntryCount;
      head.zero1 = 0;
      head.blockListLength = end.blockListLength;
      head.associatedCount = end.associatedCount;
      head.zero2 = 0;
    }
    if (head.length < headSize - sizeof head.length) return Damaged();
    ByteReader body(in_.Take(head.length - (headSize - sizeof head.length)));
    if (!in_.Ok()) return Damaged();

    model::Screen screen;
    unsigned objectCount = head.ObjectCount();
    formats::PrintMode printMode = head.Printing();
    if (!generation.ev3) {
      objectCount = head.objectCountAndPrintMode & 0xFF;
      printMode = static_cast<formats::PrintMode>(std::min(head.objectCountAndPrintMode >> 8, 3));
    }
    screen.number = head.number;
    screen.password = head.password;
    screen.printMode = printMode;
    screen.type = formats::IsPopupScreen(screen.number) && head.isPopup != 0
                      ? model::ScreenType::Popup
                      : model::ScreenType::Base;
    if (formats::IsPopupScreen(screen.number) && generation.ev3 &&
        context_.revision >= formats::kFirstRevisionWithLongScreenHead) {
      screen.type = head.isPopup != 0 ? model::ScreenType::Popup : model::ScreenType::Base;
    }
    screen.background = model::IsLargeScreenModel(generation.id)
                            ? StoredBackground(objects::ColoursOf(generation.id), head.background)
                            : 0xFFFFFF;
    ReadPopupArea(head, screen);
    ReadPrintValues(head, screen);
    screen.waitForPlcData = head.waitFlagIsValid == 0 || head.waitForPlcData != 0;
    if (head.associatedCount > 1) return Damaged();
    if (head.associatedCount == 1) screen.associatedScreen = body.U16();

    ByteReader blocks(body.Take(head.blockListLength));
    if (!body.Ok()) return Damaged();
    ORVEK_TRY(ReadBlockList(context_, blocks));
    ByteReader objects(body.Take(head.objectsLength));
    if (!body.Ok()) return Damaged();
    std::vector<ReadObject> read;
    ORVEK_TRY(ReadObjects(objects, objectCount, read));
    const std::size_t counts[] = {head.beforeTaskCount, head.whileTaskCount, head.afterTaskCount};
    const std::size_t lengths[] = {head.beforeTasksLength, head.whileTasksLength,
                                   head.afterTasksLength};
    for (int phase = 0; phase < model::kScreenPhases; ++phase) {
      ByteReader list(body.Take(lengths[phase]));
      if (!body.Ok()) return Damaged();
      ORVEK_TRY(ReadTaskList(context_, list, counts[phase], screen.taskLists[phase]));
    }
    ByteReader keys(body.Take(head.keysLength));
    if (!body.Ok() || !body.AtEnd()) return Damaged();
    ORVEK_TRY(PlaceObjects(read, screen));
    ORVEK_TRY(ReadKeys(keys, head, screen));
    if (!keys.AtEnd()) return Damaged();
    if (generation.ev3) screen.SortObjectsByLayer();
    // Screens are found by number: a second of one number could never be shown.
    if (context_.app.screens.FindScreenByNumber(screen.number) != nullptr) return Damaged();
    context_.app.screens.InsertScreenSorted(std::move(screen));
    return {};
  }

 private:
  void ReadPopupArea(const formats::ScreenRecord& head, model::Screen& screen) const {
    screen.popupArea = {head.popupArea.left, head.popupArea.top, head.popupArea.right,
                        head.popupArea.bottom};
    const auto geometry = context_.app.Geometry();
    if (!geometry) return;
    if (screen.popupArea.left > geometry->width) {
      screen.popupArea.left = 0;
      screen.popupArea.right = geometry->width / 2;
    }
    if (screen.popupArea.top > geometry->height) {
      screen.popupArea.top = 0;
      screen.popupArea.bottom = geometry->height / 2;
    }
  }

  void ReadPrintValues(const formats::ScreenRecord& head, model::Screen& screen) const {
    screen.printColumns = head.printColumns;
    screen.printCharacters = head.printCharacters;
    if (screen.printColumns != 0 || screen.printCharacters != 0) return;
    const model::UnitSettings& unit = context_.app.unit;
    for (int port = 0; port < 2; ++port) {
      if (unit.portFunctions[port] == formats::PortFunction::Printer) {
        const model::PortPrinter& printer = port == 0 ? unit.printer1 : unit.printer2;
        screen.printColumns = printer.columns;
        screen.printCharacters = printer.characters;
        return;
      }
    }
    const auto geometry = context_.app.Geometry();
    if (!geometry) return;
    const bool graphic = model::Number(context_.app.Display()) >= 50;
    screen.printColumns = geometry->width / (graphic ? 6 : 12);
    screen.printCharacters = screen.printColumns * (geometry->height / (graphic ? 8 : 16));
  }

  ObjectReading Reading() const {
    ReadContext& context = context_;
    return ObjectReading{.app = context_.app,
                         .fileRevision = context_.revision,
                         .findTag =
                             [&context](const formats::StoredTagReference& reference) {
                               return context.FindTag(reference);
                             },
                         .readTasks =
                             [&context](ByteReader& in, std::size_t count, std::size_t length,
                                        model::TaskList& tasks) {
                               ByteReader list(in.Take(length));
                               if (!in.Ok()) return Status(Damaged());
                               return ReadTaskList(context, list, count, tasks);
                             }};
  }

  Status ReadObjects(ByteReader& in, unsigned count, std::vector<ReadObject>& read) {
    const ObjectReading reading = Reading();
    for (unsigned i = 0; i < count; ++i) {
      const std::uint32_t length = in.U32();
      if (!in.Ok() || length > in.Remaining()) return Damaged();
      ByteWriter whole;
      whole.U32(length);
      whole.Put(in.Take(length));
      auto object = context_.objects.ReadRecord(whole.Data(), reading);
      ORVEK_TRY(object);
      read.push_back(std::move(*object));
    }
    if (!in.AtEnd()) return Damaged();
    return {};
  }

  /// Puts the objects back in their drawing order, and their groups together, by the numbers
  /// that their records keep.
  static Status PlaceObjects(std::vector<ReadObject>& read, model::Screen& screen) {
    std::stable_sort(read.begin(), read.end(), [](const ReadObject& a, const ReadObject& b) {
      return a.place.number < b.place.number;
    });
    std::map<std::uint16_t, std::size_t> byNumber;
    for (std::size_t i = 0; i < read.size(); ++i) {
      if (read[i].place.number == 0 || !byNumber.emplace(read[i].place.number, i).second) {
        return Damaged();
      }
    }
    std::vector<std::uint32_t> groups(read.size(), model::kNoGroup);
    std::uint32_t nextGroup = 1;
    for (std::size_t i = 0; i < read.size(); ++i) {
      if (groups[i] != model::kNoGroup || read[i].place.nextInGroup == 0) continue;
      std::size_t at = i;
      for (std::size_t steps = 0; steps <= read.size(); ++steps) {
        groups[at] = nextGroup;
        const std::uint16_t next = read[at].place.nextInGroup;
        if (next == 0) break;
        const auto found = byNumber.find(next);
        if (found == byNumber.end() || groups[found->second] != model::kNoGroup) return Damaged();
        at = found->second;
      }
      ++nextGroup;
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
      read[i].object->group = groups[i];
      screen.objects.push_back(std::move(read[i].object));
    }
    return {};
  }

  Status ReadKeys(ByteReader& in, const formats::ScreenRecord& head, model::Screen& screen) {
    const Generation& generation = context_.generation;
    if (!generation.touch) {
      for (std::size_t i = 0; i < head.keyCount; ++i) {
        ORVEK_TRY(ReadKeyRecord(context_, in, screen.keys));
      }
      return {};
    }
    const ObjectReading reading = Reading();
    if (generation.ev3 && context_.revision >= formats::kFirstRevisionWithLongScreenHead) {
      for (auto& object : screen.objects) {
        if (KeysStand(*object, model::TouchKeyPlace::WithEntries)) {
          ORVEK_TRY(context_.objects.ReadTouchKeys(*object, in, reading));
        }
      }
    }
    for (auto& object : screen.objects) {
      if (KeysStand(*object, model::TouchKeyPlace::InObjectOrder)) {
        ORVEK_TRY(context_.objects.ReadTouchKeys(*object, in, reading));
      }
    }
    if (model::IsTouchScreenModelWithKeys(generation.id)) {
      for (std::size_t i = 0; i < head.keypadKeyCount; ++i) {
        ORVEK_TRY(ReadKeyRecord(context_, in, screen.keys));
      }
    }
    return {};
  }

  ReadContext& context_;
  ByteReader& in_;
};

}  // namespace

Status ReadScreens(ReadContext& context, ByteReader& in, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) ORVEK_TRY(ReadNextScreen(context, in));
  if (!in.AtEnd()) return Damaged();
  return {};
}

Status ReadNextScreen(ReadContext& context, ByteReader& in) {
  return ScreenReader(context, in).ReadScreen();
}

}  // namespace orvek::appfile

/*
 * Draws word buttons, word lamps and text wizard objects, gives new ones their defaults, and reads
 * and writes them. WriteTail stores the full settings, pictures and task lists, and ReadTail must
 * take them back in exactly that order. WritePart and WriteKeys write the panel's view of the same
 * data, which ReadPart and ReadKeys step over without loading anything from it. The writers also
 * run on a counting writer that needs sizes but no bytes, so a counting run and a real one must
 * take the same steps. Language and state counts from the settings are clamped before they bound a
 * loop.
 */
#include "studio/objects/word_button_objects.h"

#include <algorithm>

#include "formats/object_parts.h"
#include "formats/picture_entry.h"
#include "plugins/captioner/caption_drawing.h"
#include "plugins/captioner/text_record.h"
#include "plugins/common/settings_bytes.h"
#include "plugins/cyclekey/word_button_drawing.h"
#include "plugins/cyclekey/word_button_record.h"
#include "raster/picture.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_records.h"
#include "studio/pictures/picture_library.h"

namespace orvek::objects {
namespace {

using cyclekey::kMaxStates;

// Keeps a language count within the per-language arrays: 0 becomes 1, and a count above kLanguages
// becomes kLanguages.
int Languages(int count) { return std::clamp(count, 1, plugins::kLanguages); }

// The stored rectangle has 16-bit sides, so the coordinates must lie within -32768 to 32767 to
// survive the casts.
formats::StoredRect Stored(const raster::Rect& rect) {
  return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
          static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

// Clamps before narrowing, so that a limit of -5 is stored as 0 instead of wrapping round to a
// large unsigned value.
std::uint16_t Limit(std::int32_t value) {
  return static_cast<std::uint16_t>(std::clamp<std::int32_t>(value, 0, cyclekey::kHighestLimit));
}

// Writes the whole arrays whatever the language count, the indexes first and then the addresses.
// ReadPictures depends on this layout and is given no count.
void WritePictures(ByteWriter& out, const LanguagePictures& pictures) {
  for (const std::int32_t index : pictures.index) out.U32(static_cast<std::uint32_t>(index));
  for (const std::uint32_t address : pictures.savedAddress) out.U32(address);
}

// Stops at the first index that is not acceptable, which leaves the entries after it unread;
// callers give up the whole record on false.
bool ReadPictures(ByteReader& in, LanguagePictures& pictures) {
  for (std::int32_t& index : pictures.index) {
    index = in.I32();
    if (!plugins::IsPictureIndex(index, plugins::kNoPicture)) return false;
  }
  for (std::uint32_t& address : pictures.savedAddress) address = in.U32();
  return in.Ok();
}

// The visitor gets pointers into the object's own arrays, so what it writes through them changes
// the object. The count must already be limited to the array length.
void VisitLanguages(LanguagePictures& pictures, int languages, raster::Size size,
                    const PictureRefVisitor& visit) {
  for (int language = 0; language < languages; ++language) {
    const auto at = static_cast<std::size_t>(language);
    visit({&pictures.index[at], &pictures.savedAddress[at], size});
  }
}

/// The lists of one state as a key range of the multi-state key.
void WriteRange(ByteWriter& out, RecordContext& context, const cyclekey::WordButtonState& state,
                const model::KeyTaskListSet& lists) {
  // The entries go to a writer of their own because the range record in front of them carries
  // their length. The inner writer counts whenever the outer one does.
  ByteWriter entries = out.IsCounting() ? ByteWriter::Counting() : ByteWriter();
  formats::KeyRange range;
  range.low = Limit(state.lowLimit);
  range.high = Limit(state.highLimit);
  range.lists = WriteKeyTaskLists(
      entries, lists,
      [&context](const model::TaskList& tasks, ByteWriter& to) { context.WriteTasks(to, tasks); },
      [&context](std::size_t value, std::string_view what) { return context.Word(value, what); });
  // The length takes in the list table inside the range record and the entries behind it, but not
  // the two limits.
  range.length =
      context.Word(sizeof(formats::KeyLists) + entries.Size(), "The bytes of a state's lists");
  out.Record(range);
  if (out.IsCounting()) {
    out.Fill(entries.Size());
  } else {
    out.Put(entries.Data());
  }
}

}  // namespace

// Loops over states rely on this clamp to stay inside arrays of kMaxStates; a stored count of 0
// still gives one state.
int WordButtonObject::StateCount() const { return std::clamp(settings.stateCount, 1, kMaxStates); }

void WordButtonObject::DrawState(const plugins::PluginCanvas& canvas, int state,
                                 int language) const {
  // The object's rectangle includes its right and bottom pixels, while an EdgeRect ends one past
  // them: left 10 and right 49 become 10 and 50, a width of 40.
  const plugins::EdgeRect button =
      plugins::EdgeRect{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
  const cyclekey::WordButtonState& st = settings.State(state);
  if (!cyclekey::IsPictureStyle(st.style)) {
    cyclekey::DrawButton(canvas, button, settings, state, language);
    return;
  }
  // A picture state shows its picture, from the object's own copy of it, with its caption over it.
  const Bytes& copy = pictureCopies[static_cast<std::size_t>(std::clamp(state, 0, kMaxStates - 1))];
  // A copy starts with its library entry header, and the picture data follows. An empty copy, or
  // one with nothing after the header, draws no picture, but the caption below is still drawn.
  if (copy.size() > sizeof(formats::PictureLibraryEntry)) {
    raster::DrawRunPicture(canvas.canvas, rect,
                           ByteView(copy).subspan(sizeof(formats::PictureLibraryEntry)));
  }
  cyclekey::DrawCaptionOnly(canvas, button, settings, state, language);
}

// Builds the ranges first, in state order, then puts the key record with the total length in front
// of them. The order matters because placedRange refers to a range by its position.
void WordButtonObject::WriteMultiStateKey(ByteWriter& out, RecordContext& context) const {
  ByteWriter body = out.IsCounting() ? ByteWriter::Counting() : ByteWriter();
  formats::MultiStateKey multi;
  multi.rangeCount = static_cast<std::uint16_t>(StateCount());
  multi.tag = context.Operand(valueTag);
  // The object shows as placed, in its current state, until its tag is read.
  if (settings.currentState >= 0 && settings.currentState < StateCount()) {
    // Ranges are numbered from 1 here, so current state 2 is stored as 3. A current state outside
    // the states in use leaves the field at its initial value.
    multi.placedRange = static_cast<std::uint8_t>(settings.currentState + 1);
  }
  body.Record(multi);
  for (int state = 0; state < StateCount(); ++state) {
    WriteRange(body, context, settings.State(state), stateLists[static_cast<std::size_t>(state)]);
  }
  formats::ObjectKeyRecord key;
  key.area = Stored(rect);
  // The length includes the key record itself, which is why ReadKeys takes the record's size off
  // again before it skips the rest.
  key.length = static_cast<std::uint32_t>(sizeof key + body.Size());
  out.Record(key);
  if (out.IsCounting()) {
    out.Fill(body.Size());
  } else {
    out.Put(body.Data());
  }
}

// Goes by the current state alone; a picture style in another state does not count.
bool WordButtonObject::ShowsLibraryPicture() const {
  return cyclekey::IsPictureStyle(settings.Current().style);
}

// Visits the states in use in order, and the phases within each. A phase is the list's position in
// its set, so the order of KeyPhase must match the order of the lists. A lamp has no lists to
// visit.
void WordButtonObject::VisitTaskLists(const model::TaskListVisitor& visit) {
  if (!IsButton()) return;
  for (int state = 0; state < StateCount(); ++state) {
    model::KeyTaskListSet& lists = stateLists[static_cast<std::size_t>(state)];
    for (std::size_t phase = 0; phase < lists.size(); ++phase) {
      visit(lists[phase], static_cast<model::KeyPhase>(phase), state);
    }
  }
}

// Visits the placed pictures first, then for each state its library picture, if its style uses
// one, and its rendered pictures. Rendered pictures are reported at the object's extent, a library
// picture at the width and height kept in its state.
void WordButtonObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  const raster::Size size = rect.Extent();
  const int languages = Languages(settings.languageCount);
  VisitLanguages(placed, languages, size, visit);
  for (int state = 0; state < StateCount(); ++state) {
    const auto at = static_cast<std::size_t>(state);
    cyclekey::WordButtonState& st = settings.states[at];
    if (cyclekey::IsPictureStyle(st.style)) {
      visit({&st.libraryPicture, &st.savedPicture, {st.pictureWidth, st.pictureHeight}});
    }
    VisitLanguages(statePictures[at], languages, size, visit);
  }
}

// Replaces the copies of picture states that have a library index. States without a picture style
// or with a negative index are passed over and keep their old bytes.
void WordButtonObject::ReloadPictureCopies(const pictures::PictureLibrary& library) {
  for (int state = 0; state < StateCount(); ++state) {
    const auto at = static_cast<std::size_t>(state);
    const std::int32_t index = settings.states[at].libraryPicture;
    if (!cyclekey::IsPictureStyle(settings.states[at].style) || index < 0) continue;
    // A picture that the library no longer holds keeps the copy it has.
    if (Result<Bytes> entry = library.EntryBytes(index)) pictureCopies[at] = std::move(*entry);
  }
}

void WordButtonObject::Draw(const plugins::PluginCanvas& canvas) const {
  DrawState(canvas, settings.currentState, settings.previewLanguage);
}

// The screen colour kept in the settings is separate from what the base class swaps, so it is
// changed here too, and only where it equals the old colour.
void WordButtonObject::SwapBackColour(Rgb from, Rgb to) {
  PanelObject::SwapBackColour(from, to);
  if (settings.screenBackColour == from) settings.screenBackColour = to;
}

// The zoom is reset before the settings are handed on, so that the layout is worked out at 1:1.
// The right and bottom values are one past the rectangle, as in DrawState.
void WordButtonObject::Refresh() {
  settings.zoom = 1;
  cyclekey::ShowMultiState(rect.TopLeft(), {rect.right + 1, rect.bottom + 1}, settings, nullptr);
}

// After the counts come the placed addresses, then each state's two limits and its addresses. With
// 2 languages and 3 states that is 2 x 4 + 3 x (2 + 2 + 2 x 4) = 44 bytes after the part record.
// The counts written must be the clamped ones that drive the loops.
void WordButtonObject::WritePart(ByteWriter& out, RecordContext&) const {
  const int languages = Languages(settings.languageCount);
  formats::WordButtonPart part;
  part.languageCount = static_cast<std::uint16_t>(languages);
  part.stateCount = static_cast<std::uint16_t>(StateCount());
  out.Record(part);
  for (int language = 0; language < languages; ++language) {
    out.U32(placed.savedAddress[static_cast<std::size_t>(language)]);
  }
  for (int state = 0; state < StateCount(); ++state) {
    const auto at = static_cast<std::size_t>(state);
    out.U16(Limit(settings.states[at].lowLimit));
    out.U16(Limit(settings.states[at].highLimit));
    for (int language = 0; language < languages; ++language) {
      out.U32(statePictures[at].savedAddress[static_cast<std::size_t>(language)]);
    }
  }
}

void WordButtonObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = cyclekey::WriteWordButtonSettings(out, settings); !written) {
    context.Refuse(written.Why());
  }
  WritePictures(out, placed);
  // Pictures are written for kMaxStates states, not just those in use, so a state beyond the count
  // keeps its pictures. The task lists below cover only the states in use.
  for (int state = 0; state < kMaxStates; ++state) {
    const auto at = static_cast<std::size_t>(state);
    WritePictures(out, statePictures[at]);
    PutBytes(out, pictureCopies[at]);
  }
  // The lists, as one key record for each state.
  if (!IsButton()) return;
  for (int state = 0; state < StateCount(); ++state) {
    ByteWriter key = out.IsCounting() ? ByteWriter::Counting() : ByteWriter();
    WriteKeyRecord(key, context, rect, stateLists[static_cast<std::size_t>(state)]);
    // The size in front of each key record lets ReadTail take the record out as one block of
    // bytes.
    out.U32(static_cast<std::uint32_t>(key.Size()));
    if (out.IsCounting()) {
      out.Fill(key.Size());
    } else {
      out.Put(key.Data());
    }
  }
}

// Nothing is kept from the part, since ReadTail loads the addresses and limits. The record is
// checked before its counts are used to work out how much to skip.
bool WordButtonObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::WordButtonPart>();
  if (!in.Ok()) return false;
  in.Skip(part.TrailingBytes());
  return in.Ok();
}

// The settings must be read first, because StateCount, which bounds the list loop, comes from
// them. Members are filled as reading goes on, so after a false return the object may hold a mix
// of old and new values.
bool WordButtonObject::ReadTail(ByteReader& in, RecordContext& context) {
  if (!cyclekey::ReadWordButtonSettings(in, settings) || !ReadPictures(in, placed)) return false;
  for (int state = 0; state < kMaxStates; ++state) {
    const auto at = static_cast<std::size_t>(state);
    if (!ReadPictures(in, statePictures[at]) || !TakeBytes(in, pictureCopies[at])) return false;
  }
  // Clears every state, so that a lamp, or a state beyond the count just read, keeps no lists from
  // before.
  for (auto& lists : stateLists) lists = {};
  if (!IsButton()) return true;
  for (int state = 0; state < StateCount(); ++state) {
    Bytes bytes;
    if (!TakeBytes(in, bytes)) return false;
    ByteReader keyReader(bytes);
    Result<ReadKey> key = ReadKeyRecord(keyReader, context);
    // A key record must use up its block exactly; leftover bytes fail the read.
    if (!key || !keyReader.AtEnd()) return false;
    stateLists[static_cast<std::size_t>(state)] = std::move(key->lists);
  }
  return true;
}

void WordButtonObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  if (IsButton()) WriteMultiStateKey(out, context);
}

// A lamp consumes nothing and succeeds, matching WriteKeys, which writes no key for it.
bool WordButtonObject::ReadKeys(ByteReader& in, RecordContext&) {
  if (!IsButton()) return true;
  // The lists come from the record's own copy; the panel's key is stepped over whole.
  const auto key = in.Record<formats::ObjectKeyRecord>();
  // The size must cover at least the record itself before that is subtracted, or the unsigned
  // difference would wrap to a huge skip.
  if (!in.Ok() || key.Size() < sizeof key || key.Size() - sizeof key > in.Remaining()) {
    return false;
  }
  in.Skip(key.Size() - sizeof key);
  return in.Ok();
}

void TextWizardObject::DrawLanguage(const plugins::PluginCanvas& canvas, int language) const {
  captioner::DrawCaptionText(canvas, 10, {rect.left, rect.top, rect.right + 1, rect.bottom + 1},
                             language, settings);
}

// There are no states here, so there is one picture per language, each at the object's extent.
void TextWizardObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  VisitLanguages(pictures, Languages(settings.languageCount), rect.Extent(), visit);
}

void TextWizardObject::Draw(const plugins::PluginCanvas& canvas) const {
  DrawLanguage(canvas, settings.previewLanguage);
}

void TextWizardObject::SwapBackColour(Rgb from, Rgb to) {
  PanelObject::SwapBackColour(from, to);
  if (settings.screenColour == from) settings.screenColour = to;
}

// Writes one address for each language in use; ReadPart passes over them using the count in the
// part record.
void TextWizardObject::WritePart(ByteWriter& out, RecordContext&) const {
  const int languages = Languages(settings.languageCount);
  formats::UnicodeTextPart part;
  part.languageCount = static_cast<std::uint16_t>(languages);
  out.Record(part);
  for (int language = 0; language < languages; ++language) {
    out.U32(pictures.savedAddress[static_cast<std::size_t>(language)]);
  }
}

void TextWizardObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = captioner::WriteTextAttributes(out, settings); !written) {
    context.Refuse(written.Why());
  }
  WritePictures(out, pictures);
}

bool TextWizardObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::UnicodeTextPart>();
  if (!in.Ok()) return false;
  in.Skip(part.TrailingBytes());
  return in.Ok();
}

// The pictures are read only if the attributes were, in the order WriteTail writes them.
bool TextWizardObject::ReadTail(ByteReader& in, RecordContext&) {
  return captioner::ReadTextAttributes(in, settings) && ReadPictures(in, pictures);
}

void SetMultiStateDefaults(cyclekey::WordButtonSettings& s, bool lamp,
                           const model::Application& app, const model::Screen& screen) {
  // Starting from a fresh value drops whatever the caller had set. Fields not assigned below, such
  // as the limits and the state count, keep the initial values of their type.
  s = cyclekey::WordButtonSettings{};
  const bool large = model::IsLargeScreenModel(app.productId);
  const raster::Rgb light = cyclekey::DefaultBackground(large);
  s.labelFont = s.stateFont = {-12, 400, 129, u"Arial"};
  for (cyclekey::WordButtonState& state : s.states) {
    // Fills the caption of every language at once, in the unused states too, so raising the state
    // count later shows a captioned state.
    state.text.fill(lamp ? u"Lamp" : u"Button");
    state.fillColour = state.textBackColour = light;
    state.fontSize = 0;
  }
  s.labelBackColour = light;
  s.zoom = 1;
  s.languageCount = std::clamp(app.unit.languageCount, 1, plugins::kLanguages);
  s.languageName = app.unit.languageNames;
  s.languageLoadsLayout = app.languageFlags;
  s.screenBackColour = screen.background;
  s.model = app.productId;
  s.hostDisplay = HostDisplayOf(app);
}

void SetWizardTextDefaults(captioner::UnicodeTextAttributes& s, const model::Application& app,
                           const model::Screen& screen) {
  s = captioner::UnicodeTextAttributes{};
  const bool large = model::IsLargeScreenModel(app.productId);
  const raster::Rgb light = cyclekey::DefaultBackground(large);
  s.textFont = {-12, 400, 129, u"Arial"};
  s.languageName = app.unit.languageNames;
  s.switchLayout = app.languageFlags;
  s.languageCount = std::clamp(app.unit.languageCount, 1, plugins::kLanguages);
  s.carried = {0, static_cast<std::int32_t>(light)};
  s.screenColour = screen.background;
  s.backColour = light;
  // NewPlacedTextWizard takes the object's rectangle from these two values.
  s.objectWidth = large ? 100 : 60;
  s.objectHeight = large ? 60 : 40;
  s.modelId = app.productId;
  const int display = model::Number(app.Display());
  // Display 56 is recorded as class 52; other display numbers are kept as they are.
  s.displayClass = display == 56 ? 52 : display;
}

raster::Size PlacedWordButtonSize(const model::Application& app) {
  return model::IsLargeScreenModel(app.productId) ? raster::Size{100, 60} : raster::Size{40, 40};
}

std::unique_ptr<WordButtonObject> NewPlacedWordButton(const model::Application& app,
                                                      const model::Screen& screen, raster::Point at,
                                                      ObjectTypeCode kind) {
  auto object = std::make_unique<WordButtonObject>(kind);
  object->rect = raster::Rect::At(at, PlacedWordButtonSize(app));
  // The defaults reset the settings completely, so the width and height must be set after this
  // call. They repeat the rectangle's size.
  SetMultiStateDefaults(object->settings, kind == ObjectTypeCode::WordLamp, app, screen);
  object->settings.objectWidth = object->rect.Width();
  object->settings.objectHeight = object->rect.Height();
  return object;
}

std::unique_ptr<TextWizardObject> NewPlacedTextWizard(const model::Application& app,
                                                      const model::Screen& screen,
                                                      raster::Point at) {
  auto object = std::make_unique<TextWizardObject>();
  // Here the defaults come before the rectangle, the reverse of the word button, because the size
  // is read from the settings.
  SetWizardTextDefaults(object->settings, app, screen);
  object->rect =
      raster::Rect::At(at, {object->settings.objectWidth, object->settings.objectHeight});
  return object;
}

}  // namespace orvek::objects

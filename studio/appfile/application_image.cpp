/*
 * Turns an application into the bytes of its image and back. An image is a header, the sections
 * and a trailer, and one table pairs a writer with a reader for each section, so both directions
 * walk the same order. Writing gathers the sections before the header goes out, because the header
 * holds their lengths, and values that do not fit are collected in shared limits and checked near
 * the end. Reading takes the header, unit settings, sections and trailer in turn, then adds what a
 * file may lack; later section readers rely on what earlier ones left in the application and the
 * context.
 */
#include "studio/appfile/application_image.h"

#include <cstring>
#include <fstream>

#include "formats/application_header.h"
#include "studio/appfile/feature_sections.h"
#include "studio/appfile/image_context.h"
#include "studio/appfile/node_sections.h"
#include "studio/appfile/older_pictures.h"
#include "studio/appfile/screen_section.h"
#include "studio/appfile/task_sections.h"
#include "studio/appfile/unit_settings_block.h"
#include "studio/appfile/upgrades.h"
#include "studio/fblocks/analog_section.h"
#include "studio/fblocks/ascii_section.h"
#include "studio/fblocks/block_sections.h"
#include "studio/fblocks/counter_section.h"
#include "studio/model/address_book.h"
#include "studio/model/default_node_tags.h"
#include "studio/model/logger_section.h"
#include "studio/model/system_tags.h"
#include "studio/model/used_blocks.h"
#include "studio/objects/application_pictures.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/trend_objects.h"
#include "studio/pictures/picture_section.h"

namespace orvek::appfile {

using formats::ApplicationHeader;
using formats::Section;
using Need = FieldLimits::Need;

namespace {

// A section writer returns nothing, so a failure is handed to the limits as a refusal.
// WriteApplicationImage asks the limits once all sections and the trailer have been written.
void WriteLogger(WriteContext& context, ByteWriter& out) {
  if (const Status written =
          model::WriteLoggerSection(context.app, context.numbering, context.operands, out);
      !written) {
    context.limits.Refuse(written.Why());
  }
}

/// The text listings of the operands that the writer encoded and the reader decoded, for whoever
/// looks into what the panel is given. They are no part of the project: a listing that cannot be
/// written is left out.
constexpr std::string_view kEncodingListing = "DtoI.txt";
constexpr std::string_view kDecodingListing = "ItoD.txt";

void WriteListing(const os::Installation& installation, std::string_view name,
                  std::string_view listing) {
  std::ofstream out(installation.WorkingFolder() / std::string(name),
                    std::ios::binary | std::ios::trunc);
  // If the file could not be opened, this call does nothing and throws nothing, since stream
  // exceptions are off by default. The image does not depend on it.
  out.write(listing.data(), static_cast<std::streamsize>(listing.size()));
}

// Builds the numbering, addresses and operands here, from the application as the earlier sections
// have filled it. It also needs the global block list in the context, so the block list has to be
// read before the logger.
Status ReadLogger(ReadContext& context, ByteReader& in) {
  const model::TagNumbering numbering(context.app);
  const model::AddressBook addresses(context.app, context.installation);
  model::TagOperands operands(context.app, addresses);
  const Status read =
      model::ReadLoggerSection(context.app, numbering, operands, context.globalBlocks,
                               context.revision, in.Take(in.Remaining()));
  // Written before the status is returned, so a logger section that fails to read still leaves a
  // listing of what was decoded up to then.
  WriteListing(context.installation, kDecodingListing, operands.Listing());
  return read;
}

/// The library of the models whose files carry pictures: the large-screen models and the small
/// graphic ones.
std::optional<pictures::PictureLibrary> PicturesOf(const model::Application& app,
                                                   const os::Installation& installation) {
  if (!model::IsLargeScreenModel(app.productId) && !HasOlderPictureSection(app.productId)) {
    return std::nullopt;
  }
  return pictures::PictureLibrary(installation.WorkingFolder(),
                                  objects::LibraryKindOf(app.productId));
}

// Chooses between two section layouts by the model, and ReadPictures makes the same choice with
// the same test. The two must stay in step, or a model's pictures would be written in one layout
// and read in the other.
void WritePictures(WriteContext& context, ByteWriter& out) {
  const auto library = PicturesOf(context.app, context.installation);
  if (!library) return;  // Models without pictures have no section.
  if (HasOlderPictureSection(context.app.productId)) {
    return WriteOlderPictureSection(context.app, *library, out);
  }
  if (const Status written =
          pictures::WritePictureSection(out, *library, objects::PictureUsersOf(context.app));
      !written) {
    context.limits.Refuse(written.Why());
  }
}

Status ReadPictures(ReadContext& context, ByteReader& in, const ApplicationHeader& header) {
  auto library = PicturesOf(context.app, context.installation);
  if (!library) return {};
  // The pictures are the last section of the panel part, so their offset in the file is found from
  // its end: a panel part of 50000 bytes with 8000 bytes of pictures puts the start at 42000.
  // PictureSectionStart gets the same offset from the front.
  const std::uint32_t start = header.common.panelPartLength - header.common.picturesLength;
  const ByteView section = in.Take(in.Remaining());
  if (HasOlderPictureSection(context.app.productId)) {
    return ReadOlderPictureSection(context.app, *library, section, start);
  }
  const auto restored = objects::RestorePictures(context.app, *library, section, start);
  ORVEK_TRY(restored);
  return {};
}

using Writer = void (*)(WriteContext&, ByteWriter&);
using Reader = Status (*)(ReadContext&, ByteReader&, const ApplicationHeader&);

// One row of the table. Both members are plain function pointers, so the lambdas in the rows can
// capture nothing, and whatever sections share travels in the context. The writer gets an empty
// ByteWriter whose size becomes the section's length; the reader gets a ByteReader that ends where
// the section ends.
struct SectionCodec {
  Section section;
  Writer write;
  Reader read;
};

// Fits a reader that has no use for the header into the table. The reader is a template argument
// and not a captured value, so each instance is still an ordinary function that the table can
// point to.
template <Status (*Read)(ReadContext&, ByteReader&)>
Status Plain(ReadContext& context, ByteReader& in, const ApplicationHeader&) {
  return Read(context, in);
}

/// The one table of the sections, in the order of the image.
constexpr SectionCodec kSections[] = {
    {Section::Nodes, WriteNodeSection,
     [](ReadContext& context, ByteReader& in, const ApplicationHeader& header) -> Status {
       ORVEK_TRY(ReadNodeSection(context, in, header.common.nodeCount));
       // Bytes left over after the counted nodes mean that the header's count and the section's
       // length disagree, so the file is refused.
       return in.AtEnd() ? Status() : Status(Damaged());
     }},
    {Section::BlockList,
     [](WriteContext& context, ByteWriter& out) {
       WriteBlockList(context, model::GlobalUsedBlocks(context.app), out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       // The list is kept in the context as well, because ReadLogger passes it on later.
       return ReadBlockList(context, in, &context.globalBlocks);
     }},
    {Section::PowerOnTasks,
     [](WriteContext& context, ByteWriter& out) {
       WriteTaskList(context, context.app.List(model::ApplicationList::PowerOn), nullptr, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader& header) -> Status {
       return ReadTaskList(context, in, header.common.powerOnTaskCount,
                           context.app.List(model::ApplicationList::PowerOn));
     }},
    {Section::GlobalTasks,
     [](WriteContext& context, ByteWriter& out) {
       WriteTaskList(context, context.app.List(model::ApplicationList::Global), nullptr, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader& header) -> Status {
       return ReadTaskList(context, in, header.common.globalTaskCount,
                           context.app.List(model::ApplicationList::Global));
     }},
    {Section::GlobalKeys, WriteKeySection,
     [](ReadContext& context, ByteReader& in, const ApplicationHeader& header) -> Status {
       return ReadKeySection(context, in, header.common.globalKeyCount);
     }},
    {Section::Screens, WriteScreenSection,
     [](ReadContext& context, ByteReader& in, const ApplicationHeader& header) -> Status {
       return ReadScreens(context, in, header.common.screenCount);
     }},
    {Section::Alarms,
     [](WriteContext& context, ByteWriter& out) {
       // Without alarms no bytes are written, which agrees with the count of 0 that FillCounts
       // puts in the header.
       if (context.app.alarms && context.app.alarms->CountAlarms() > 0) {
         WriteAlarmSection(context, out);
       }
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader& header) -> Status {
       // ReadSections calls the readers up to the logger's even for a length of 0, so the empty
       // section has to be accepted here. A count of 0 with bytes present is a contradiction and
       // counts as damage.
       if (header.common.alarmCount == 0) return in.AtEnd() ? Status() : Status(Damaged());
       ORVEK_TRY(ReadAlarmSection(context, in, header.common.alarmCount));
       return in.AtEnd() ? Status() : Status(Damaged());
     }},
    {Section::Logger, WriteLogger, Plain<ReadLogger>},
    {Section::HighSpeedCounters,
     [](WriteContext& context, ByteWriter& out) {
       // Written even when no counter is set up, unlike the tables further down that write nothing
       // at a count of 0.
       fblocks::SaveHscChannels(context.app.functionBlocks.highSpeedCounters, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) -> Status {
       // The length alone identifies format 3, whatever layout revision the application holds. For
       // other lengths that revision decides how the bytes are read.
       const int format = in.Remaining() == fblocks::kFormat3CounterSectionLength
                              ? 3
                              : context.app.unit.counterLayoutRevision;
       ORVEK_TRY(
           fblocks::LoadHscChannels(in, format, context.app.functionBlocks.highSpeedCounters));
       // The old number has served its purpose once the channels are loaded, so the application
       // takes on the current format. If loading fails, the return above leaves the number as it
       // was.
       context.app.unit.counterLayoutRevision = fblocks::kCounterSectionFormat;
       return {};
     }},
    {Section::HighSpeedTimer,
     [](WriteContext& context, ByteWriter& out) {
       fblocks::SaveHstConfig(context.app.functionBlocks.highSpeedTimer, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadHstConfig(in, context.app.functionBlocks.highSpeedTimer);
     }},
    {Section::PidBlocks,
     [](WriteContext& context, ByteWriter& out) {
       const model::PidBlockTable& pid = context.app.functionBlocks.pid;
       // An empty table makes a section of length 0. ReadSections skips such a section when it
       // comes after the logger's, and the table then keeps what the newly constructed application
       // had. The other tables with a count work the same way.
       if (pid.count > 0) fblocks::SavePidBlocks(pid, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadPidBlocks(in, context.app.functionBlocks.pid);
     }},
    {Section::Linearization,
     [](WriteContext& context, ByteWriter& out) {
       const model::LinearizationTable& table = context.app.functionBlocks.linearization;
       if (table.count > 0) fblocks::SaveLinearizationTable(table, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadLinearizationTable(in, context.app.functionBlocks.linearization);
     }},
    {Section::Languages, WriteLanguageSection, Plain<ReadLanguageSection>},
    {Section::TimeProportionalPwm,
     [](WriteContext& context, ByteWriter& out) {
       const model::TimePropPwmTable& table = context.app.functionBlocks.timeProportionalPwm;
       if (table.count > 0) fblocks::SaveTimePropPwmTable(table, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadTimePropPwmTable(in, context.app.functionBlocks.timeProportionalPwm);
     }},
    {Section::Totalizers,
     [](WriteContext& context, ByteWriter& out) {
       const model::TotalizerTable& table = context.app.functionBlocks.totalizers;
       if (table.count > 0) fblocks::SaveTotalizerTable(table, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadTotalizerTable(in, context.app.functionBlocks.totalizers);
     }},
    {Section::AsciiPorts,
     [](WriteContext& context, ByteWriter& out) {
       if (model::HasASCIICommNode(context.app)) {
         fblocks::SaveAsciiPortConfigs(context.app.functionBlocks.asciiPorts, out);
       }
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadAsciiPortConfigs(in, context.revision,
                                            context.app.functionBlocks.asciiPorts);
     }},
    {Section::PulseOutputs,
     [](WriteContext& context, ByteWriter& out) {
       const model::PulseOutputConfig& config = context.app.functionBlocks.pulseOutputs;
       // Settings equal to the defaults are left out, so the section takes no space until
       // something in it has been changed.
       if (config != model::PulseOutputConfig{}) fblocks::SavePulseOutputConfig(config, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadPulseOutputConfig(in, context.app.functionBlocks.pulseOutputs);
     }},
    {Section::TagNames, WriteTagNameSection,
     [](ReadContext& context, ByteReader& in, const ApplicationHeader& header) -> Status {
       // The number of the layout is kept in the unit settings block and not in the section, so
       // the reader has to be given it from the header.
       return ReadTagNameSection(context, in, header.unit.tagNamesLayout);
     }},
    {Section::AnalogModules,
     [](WriteContext& context, ByteWriter& out) {
       fblocks::SaveAnalogModuleConfig(context.app.functionBlocks.analog, out);
     },
     [](ReadContext& context, ByteReader& in, const ApplicationHeader&) {
       return fblocks::LoadAnalogModuleConfig(in, context.app.functionBlocks.analog);
     }},
    {Section::Broadcast, WriteBroadcastSection, Plain<ReadBroadcastSection>},
    {Section::Code158Nodes, WriteCode158Section, Plain<ReadCode158Section>},
    {Section::Code170Nodes, WriteCode170Section, Plain<ReadCode170Section>},
    {Section::Login, WriteScreenSaverLoginSection, Plain<ReadScreenSaverLoginSection>},
    {Section::Melsec, WriteMelsecSection, Plain<ReadMelsecSection>},
    {Section::Pictures, WritePictures, ReadPictures},
};
// Catches a row that is missing or added, but not two rows that are swapped. The order matters
// too: it is the order of the bytes in the image, and ReadSections compares section values to tell
// what comes after the logger.
static_assert(std::size(kSections) == static_cast<std::size_t>(Section::Pictures) + 1);

// Names for the message about a section that is too long for its length field. They are looked up
// by the value of Section, so a new section needs its name at the same position here as in the
// enumeration.
constexpr const char* kSectionNames[] = {"The bytes of the node section",
                                         "The bytes of the block list",
                                         "The bytes of the power-on task list",
                                         "The bytes of the global task list",
                                         "The bytes of the key section",
                                         "The bytes of the screen section",
                                         "The bytes of the alarm section",
                                         "The bytes of the logger section",
                                         "The bytes of the high-speed counter section",
                                         "The bytes of the high-speed timer section",
                                         "The bytes of the PID section",
                                         "The bytes of the linearization section",
                                         "The bytes of the language section",
                                         "The bytes of the PWM section",
                                         "The bytes of the totalizer section",
                                         "The bytes of the ASCII port section",
                                         "The bytes of the pulse output section",
                                         "The bytes of the tag name section",
                                         "The bytes of the analog module section",
                                         "The bytes of the broadcast section",
                                         "The bytes of the PLC-code-158 section",
                                         "The bytes of the PLC-code-170 section",
                                         "The bytes of the login section",
                                         "The bytes of the Melsec section",
                                         "The picture section"};
static_assert(std::size(kSectionNames) == std::size(kSections));

// Puts the counts through the limits, which note one that does not fit its field. Need tells
// whether the file or the panel sets the limit, and the final check is told whether a project is
// being written.
void FillCounts(const model::Application& app, FieldLimits& limits, formats::CommonHeader& common) {
  common.productId = static_cast<std::uint16_t>(app.productId);
  common.nodeCount = limits.Word(app.nodes.size(), Need::File, "The nodes");
  common.tagCount = limits.Word(app.tags.size(), Need::Panel, "The tags");
  common.screenCount = limits.Word(app.screens.size(), Need::File, "The screens");
  // A generation that writes no keypad keys gets a count of 0 even if the application holds some,
  // say 5 of them, because the reader goes by this count.
  common.globalKeyCount =
      limits.Word(WritesKeypadKeys(Generation::Of(app.productId)) ? app.globalKeys.size() : 0,
                  Need::File, "The global keys");
  // A missing alarm object and one without alarms both give 0, so the two cannot be told apart in
  // the file.
  common.alarmCount =
      limits.Word(app.alarms ? app.alarms->CountAlarms() : 0, Need::File, "The alarms");
  common.powerOnTaskCount = limits.Word(app.List(model::ApplicationList::PowerOn).size(),
                                        Need::File, "The power-on tasks");
  common.globalTaskCount =
      limits.Word(app.List(model::ApplicationList::Global).size(), Need::File, "The global tasks");
}

/// What writing one image, or measuring it, works with.
struct ImageWriting {
  ImageWriting(const model::Application& app, const ImageServices& services)
      : generation(Generation::Of(app.productId)),
        numbering(app),
        addresses(app, services.installation),
        operands(app, addresses),
        context{app,    generation,           numbering, operands, services.objects,
                limits, services.installation} {}

  // Members are initialized in the order of their declaration, not of the constructor's list. The
  // operands need the addresses, and the context needs everything above it, so moving a member can
  // hand out an object that does not exist yet.
  Generation generation;
  model::TagNumbering numbering;
  model::AddressBook addresses;
  model::TagOperands operands;
  FieldLimits limits;
  WriteContext context;
};

}  // namespace

// Finds where the pictures begin by running the writers of the sections before them and keeping
// only the sizes. With a header of 500 bytes and sections of 1000 and 250, the result is 1750.
// Refusals noted by the writers stay in the local limits and are not reported from here.
std::uint32_t PictureSectionStart(const model::Application& app, const ImageServices& services) {
  ImageWriting writing(app, services);
  std::size_t offset = writing.generation.HeaderSize();
  for (const SectionCodec& codec : kSections) {
    if (codec.section == Section::Pictures) break;
    if (!HasSection(writing.generation, codec.section)) continue;
    ByteWriter counting = ByteWriter::Counting();
    codec.write(writing.context, counting);
    offset += counting.Size();
  }
  return static_cast<std::uint32_t>(offset);
}

Result<Bytes> WriteApplicationImage(const model::Application& app, OutputKind kind,
                                    const ImageServices& services, TouchGrid grid) {
  ImageWriting writing(app, services);
  const Generation& generation = writing.generation;
  FieldLimits& limits = writing.limits;
  WriteContext& context = writing.context;

  ApplicationHeader header;
  FillCounts(app, limits, header.common);
  header.unit = WriteUnitSettingsBlock(app, generation);
  const bool melsec = model::HasMelsecNode(app);
  ByteWriter sections;
  for (const SectionCodec& codec : kSections) {
    if (!HasSection(generation, codec.section)) continue;
    ByteWriter bytes;
    codec.write(context, bytes);
    // A length that does not fit its field is passed to the limits with that field's width and the
    // section's name: 70000 bytes cannot go into a 16-bit field, which ends at 65535. The loop
    // carries on, so later sections can add their own refusals before the check.
    if (!header.SetSectionLength(codec.section, bytes.Size())) {
      const auto field = formats::detail::kSectionLengths[static_cast<std::size_t>(codec.section)];
      limits.Fit(bytes.Size(), field.width, Need::File,
                 kSectionNames[static_cast<std::size_t>(codec.section)]);
    }
    sections.Put(bytes.Data());
  }
  header.common.tagRecordsLength = static_cast<std::uint32_t>(TagRecordsLength(context));
  if (generation.ev3) {
    header.extension.displayLanguage = app.displayLanguage;
    header.extension.orientation = app.orientation;
    // The field has two meanings. With a Melsec node it holds the length of that section, which
    // the loop has set; otherwise it holds a tag count. It is filled after the loop, so that the
    // loop cannot overwrite the count with a section length.
    if (!melsec) {
      header.extension.melsecLengthOrPort3Tag = limits.Word(
          model::CountTagsBeforePort3Node(app), Need::Panel, "The tags before those of port 3");
    }
  }
  // The trailer follows the sections directly, so one sum serves as both the length of the panel
  // part and the trailer's offset. The reader checks the first against the sections it has walked
  // and rejects a trailer offset that lies before their end.
  const std::size_t panelPart = generation.HeaderSize() + sections.Size();
  header.common.panelPartLength = static_cast<std::uint32_t>(panelPart);
  header.unit.trailerOffset = static_cast<std::uint32_t>(panelPart);

  ByteWriter trailer;
  ORVEK_TRY(WriteApplicationTrailer(context, services.installation, grid, trailer));
  // The check waits for the trailer, whose writer works with the same context. A refusal from any
  // section ends the function here, before a single byte of the file is put together.
  ORVEK_TRY(limits.Check(kind != OutputKind::Project));

  ByteWriter file;
  // The header is written only now that its counts, lengths and offsets are complete. The order of
  // the records has to match the reader's: common part, extension for EV3 models only, then unit
  // settings.
  file.Record(header.common);
  if (generation.ev3) file.Record(header.extension);
  file.Record(header.unit);
  file.Put(sections.Data());
  file.Put(trailer.Data());
  // The operands have been listed while the sections were being written. As the check has passed
  // by now, a refused image leaves the earlier listing in place.
  WriteListing(services.installation, kEncodingListing, writing.operands.Listing());
  return file.Finish();
}

namespace {

/// The header of any model as the one of EV3 models, with the extension zero where there is none.
bool ReadHeader(ByteReader& in, const Generation& generation, ApplicationHeader& header) {
  // The common part has been read already, since its product number decides whether an extension
  // follows. Clearing the extension first gives models without one zeros, not leftovers.
  header.extension = {};
  if (generation.ev3) header.extension = in.Record<formats::HeaderExtension>();
  header.unit = in.Record<formats::UnitSettingsBlock>();
  return in.Ok();
}

Status ReadSections(ReadContext& context, ByteView file, const ApplicationHeader& header,
                    std::size_t& end) {
  std::size_t offset = context.generation.HeaderSize();
  for (const SectionCodec& codec : kSections) {
    if (!HasSection(context.generation, codec.section)) continue;
    std::size_t length = header.SectionLength(codec.section);
    // Without a Melsec node this field holds a tag count, and a count of 120 would be taken for a
    // section of 120 bytes. The test works because the node section is the first in the table, so
    // the nodes are known by now.
    if (codec.section == Section::Melsec && !model::HasMelsecNode(context.app)) length = 0;
    // The offset never passes the end of the file, because each length is checked before it is
    // added. Comparing with the remainder avoids a sum that could overflow: at offset 900 in a
    // file of 1000 bytes, a length of 200 exceeds the 100 left and is refused.
    if (length > file.size() - offset) return Damaged();
    // The sections after the logger's are read only where they are present.
    if (length == 0 && codec.section > Section::Logger) continue;
    ByteReader in(file.subspan(offset, length));
    ORVEK_TRY(codec.read(context, in, header));
    if (!in.Ok()) return Damaged();
    // Moves on by the length in the header and not by what the reader consumed, so a reader that
    // leaves bytes unread does not shift the sections after it.
    offset += length;
  }
  end = offset;
  return {};
}

}  // namespace

// Checks the product number first, because the generation, and with it the shape of the header and
// the set of sections, depends on it. With upload set, the trailer is not looked for and default
// names are assigned.
Result<OpenedImage> ReadApplicationImage(ByteView file, bool upload,
                                         const ImageServices& services) {
  ByteReader in(file);
  ApplicationHeader header;
  header.common = in.Record<formats::CommonHeader>();
  if (!in.Ok()) return Damaged();
  model::ProductId id = header.common.productId;
  if (!model::IsValidFileProductId(id)) return Failure("Invalid product identifier.");
  // The number is checked as the file has it and only then replaced by its alias, so everything
  // from here on works with the alias, while the header keeps 515.
  if (id == 515) id = model::kFileAliasOf515;
  if (model::FindProduct(id) == nullptr) return Failure("Invalid product identifier.");
  const Generation generation = Generation::Of(id);
  if (!ReadHeader(in, generation, header)) return Damaged();

  OpenedImage opened{
      .app = model::ConstructApplication(id, formats::Orientation::Horizontal, {}, ""), .grid = {}};
  model::Application& app = opened.app;
  // A newly constructed application comes with contents of its own. They are cleared so that the
  // file's items do not join them. Settings that are not cleared serve as the values for sections
  // the file leaves out.
  app.nodes.clear();
  app.tags.clear();
  app.screens.clear();
  app.globalKeys.clear();
  for (model::TaskList& list : app.taskLists) list.clear();
  app.alarms.reset();
  if (generation.ev3) {
    // A value other than Vertical becomes Horizontal, so an unknown number from a file does not
    // get into the application.
    app.orientation = header.extension.orientation == formats::Orientation::Vertical
                          ? formats::Orientation::Vertical
                          : formats::Orientation::Horizontal;
    app.displayLanguage = header.extension.displayLanguage;
  }
  ReadContext context{.app = app,
                      .generation = generation,
                      .installation = services.installation,
                      .objects = services.objects,
                      .prompts = services.prompts};
  services.status("Opening application, please wait...");
  // The destructor clears the status line on every way out from here, including the early returns
  // inside ORVEK_TRY.
  const struct ClearStatus {
    const StatusLine& status;
    ~ClearStatus() { status(""); }
  } clear{services.status};
  // Comes before the sections because their readers look at the application's unit settings, as
  // the counter reader does for its layout.
  ORVEK_TRY(ReadUnitSettingsBlock(context, header.unit));
  std::size_t end = 0;
  ORVEK_TRY(ReadSections(context, file, header, end));
  // The sections must add up to exactly the panel part that the header states. This also catches a
  // wrong length that still fitted into the file.
  if (header.common.panelPartLength != end) return Damaged();
  const std::size_t trailerOffset = header.unit.trailerOffset;
  if (upload) {
    AssignDefaultNames(app, opened.grid);
  } else if (trailerOffset == 0) {
    // An offset of 0 stands for a file without a trailer. It gets the same default names as an
    // upload, but the caller is told through trailerMissing.
    AssignDefaultNames(app, opened.grid);
    opened.trailerMissing = true;
  } else {
    // The trailer follows the panel part; an offset into it would read its bytes as names.
    if (trailerOffset < end || trailerOffset > file.size()) return Damaged();
    // An offset equal to the file's size passes the check above and gives an empty reader, so it
    // is left to ReadApplicationTrailer to say whether a trailer was found.
    ByteReader trailer(file.subspan(trailerOffset));
    const Result<TrailerFound> found = ReadApplicationTrailer(context, trailer, opened.grid);
    ORVEK_TRY(found);
    opened.trailerMissing = *found == TrailerFound::No;
  }
  // A touch model asks for passwords on screen 0: a file without it gets the one of a new file.
  if (model::IsTouchScreenModel(app.productId) &&
      app.screens.FindScreenByNumber(formats::kPasswordScreen) == nullptr) {
    objects::CreatePasswordScreenWithLegends(app, objects::ObjectEditBuffer{});
  }
  if (generation.ev3) {
    // The upgrades for the file's revision run first, so the steps below work on the upgraded
    // nodes and tags.
    UpgradeAfterRead(app, header.unit.fileRevision, services);
    model::AddDefaultPlcTagsForNodes(app);
    app.nodes.CopyPortSettingsFromNodes(app.portSettings);
    // The system tags that the file's set lacks, in files of every revision.
    model::EnsureSystemTags(app, header.unit.systemTagRevision);
  }
  // The logger's section comes after the screens'.
  objects::TakeLoggedValues(app);
  return opened;
}

}  // namespace orvek::appfile

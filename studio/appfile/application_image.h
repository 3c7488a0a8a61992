// The application file: the one image that is the saved project, the download, the simulation
// file and the upload. It follows the definitions of formats/application_header.h; the lengths
// in its header are those of the sections as they are written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/appfile/object_records.h"
#include "studio/appfile/trailer.h"
#include "studio/model/application.h"
#include "studio/model/languages.h"

namespace orvek::appfile {

/// What the image is written for. Only the fields that the panel alone needs differ: a field too
/// small for them stops a download or a simulation, never a save.
enum class OutputKind : std::uint8_t { Project = 0, Download = 1, Simulation = 2 };

/// Shows a line in the status field of the progress window; an empty text clears it.
using StatusLine = std::function<void(std::string_view text)>;

/// The analog I/O of a family's variant, as the analog configuration gives it.
struct AnalogVariant {
  int inputs = 0;
  int outputs = 0;
  int variant = 0;
};

/// What the writer and the reader work with besides the project.
struct ImageServices {
  const os::Installation& installation;
  ObjectRecords& objects;
  os::Prompts& prompts;
  StatusLine status = [](std::string_view) {};
  /// The keyboard's language, which an older file given one display language takes.
  std::string keyboardLanguage = model::KeyboardLanguageName();
  /// Asks which variant an older project of a family's base model is, by the family's code; none
  /// leaves the model as it was.
  std::function<std::optional<AnalogVariant>(int family)> askAnalogVariant =
      [](int) -> std::optional<AnalogVariant> { return std::nullopt; };
};

/// The whole file, panel part and trailer. Refuses, and writes nothing, when a count or length
/// does not fit its field, a font file cannot be used or a ladder block is missing.
Result<Bytes> WriteApplicationImage(const model::Application& app, OutputKind kind,
                                    const ImageServices& services, TouchGrid grid = {});

/// Where the picture section will start: the header and every section before it, measured.
std::uint32_t PictureSectionStart(const model::Application& app, const ImageServices& services);

struct OpenedImage {
  model::Application app;
  TouchGrid grid;
  /// A project file whose last part, the trailer, is missing or does not start with its marker:
  /// the project's information, names, legends and ladder blocks were not read, and the project
  /// has default names in their place.
  bool trailerMissing = false;
};

/// What the user is told after opening a project file without its trailer.
inline constexpr const char* kTrailerMissing =
    "The end of this project file is missing or damaged, so its title, author and description, "
    "the names of its nodes, blocks, tags and screens, its key legends and its ladder blocks "
    "could not be read.\nThe project is open with default names in their place. It will not "
    "replace the file without your agreement.";

/// Reads a whole file, trusting no length, count or index in it. `upload` is for an image from
/// the panel, which has no trailer.
Result<OpenedImage> ReadApplicationImage(ByteView file, bool upload, const ImageServices& services);

}  // namespace orvek::appfile

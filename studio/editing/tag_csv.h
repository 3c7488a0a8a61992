// The tag list written out as comma-separated text, and the tags of a PLC that addresses its tags
// by name read in from the export of its programming tool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/model/plc_definition.h"

namespace orvek::editing {

inline constexpr std::string_view kCsvFilter = "CSV Files ( *.csv ) (*.csv *.CSV)";
inline constexpr std::string_view kCsvCaption = "Select CSV file";
inline constexpr std::string_view kNoExportFile = "Incorrect CSV file name.";
inline constexpr std::string_view kNoImportFile = "CSV file not selected.";
inline constexpr std::string_view kNotCsvFile = "Invalid CSV file.";
inline constexpr std::string_view kCannotOpenCsv = "Error in opening csv file.";

/// The header and one line per tag, in list order: number, node name, address, bytes and name.
/// A field that holds a comma or a quotation mark is quoted, so that the columns stay in place.
std::string TagsCsvText(const model::Application& app);

/// Writes `TagsCsvText` over the file; a file that cannot be written is reported.
Status ExportTagsToCsv(const model::Application& app, const Path& path);

/// The import takes a path that ends in ".csv" in either case.
Status CheckCsvPath(const Path& path);

struct CsvImport {
  int matched = 0;           ///< Lines of a known data type.
  int added = 0;             ///< Tags added.
  int refused = 0;           ///< Lines of a known data type whose addresses the node does not have.
  int firstRefusedLine = 0;  ///< Counted from 1.
  std::string firstRefusedAddress;
};

/// Reads the lines of a tag export and adds, to the node, the tags of each "TAG" line of a known
/// data type, each in a block of its own, unless a tag of that address is there already. A line
/// whose address the tag dialog would refuse for the node (longer than the node's addresses, or
/// outside the ranges of its register `types` where its definition gives them) adds nothing and
/// is counted. Names too long for a tag are cut; malformed lines are passed over. The time grows
/// with the lines, not with their square.
CsvImport ImportTagsFromCsv(model::Application& app, model::NodeId node, std::string_view text,
                            const std::vector<model::RegisterType>& types = {});

/// What the import tells the user afterwards.
std::string CsvImportReport(const CsvImport& outcome);

}  // namespace orvek::editing

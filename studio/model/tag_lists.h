// The tags that the tag choosers of the dialogs list, and where a tag stands in them.
#pragma once

#include <string>
#include <vector>

#include "studio/model/application.h"

namespace orvek::model {

/// Which tags a chooser lists, besides the kind and access filters.
enum class TagChooser : std::uint8_t {
  All,
  PlcNodes,           ///< Tags of PLC nodes only.
  WithoutSystemTags,  ///< Not the panel's own "S" registers.
  WithoutSystemRegisters,
  DataRegisters,  ///< The panel's "R" and "D" registers; PLC bits of registers.
};

/// The tags of a chooser, in list order.
std::vector<TagId> ChooseTags(const Application& app, TagChooser chooser, KindFilter kind,
                              AccessFilter access);
/// Their display texts.
std::vector<std::string> ChooserTexts(const Application& app, const std::vector<TagId>& tags);

/// The position in the chooser's list of the tag that has the same address, kind, bit, byte
/// count, select and node; 0 when there is none.
int TagIndexInChooser(const Application& app, TagChooser chooser, KindFilter kind,
                      AccessFilter access, const Tag& tag);

/// A row of the tag dialog's list: number, port, node, block, address, size and name.
std::string TagListRow(const Application& app, const Tag& tag, int number);

/// The rows of every tag, numbered from 1. On EV3 and later models the tags of a Modbus node of
/// address 0, which broadcasts, become write only, and those of one that does not read and write.
/// A tag of an unknown kind stops the list with "Wrong Tag-type."; the rows before it stay.
struct TagListRows {
  std::vector<std::string> rows;
  Status status;
};
TagListRows ListTags(Application& app);
/// A block's row in a list box, and in a combo box.
std::string BlockListRow(const Application& app, const PlcBlock& block);
std::string BlockChoiceText(const PlcBlock& block);

/// The tag of the panel's own node, or of a PLC node, whose display text is that.
Tag* FindPanelTagByDisplayText(const Application& app, std::string_view text);
Tag* FindPlcTagByDisplayText(const Application& app, std::string_view text);
Tag* FindPanelTagByAddress(const Application& app, std::string_view address);

}  // namespace orvek::model

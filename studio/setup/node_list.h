// What the two node dialogs share: the list of nodes and the deleting of one.
#pragma once

#include <functional>
#include <string>

#include <QStringList>

#include "platform/os/prompts.h"
#include "studio/model/application.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace orvek::setup {

/// The list of nodes with these columns; the one at `stretch` takes the room left.
QTreeWidget* MakeNodeList(const QStringList& headers, int stretch);
/// One row a node, its columns the tab-separated fields of `row`.
void FillNodeList(QTreeWidget& list, const model::Application& app,
                  const std::function<std::string(const model::NetworkNode&)>& row);
model::NodeId NodeOfRow(const QTreeWidgetItem* item);

/// Deletes a PLC node that no tag uses, once the user confirmed; true when it is gone.
bool AskAndDeleteNode(model::Application& app, model::NodeId node, os::Prompts& prompts);

}  // namespace orvek::setup

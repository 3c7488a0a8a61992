/*
 * Builds and fills the tree that lists an application's nodes, and deletes a node on request. A
 * row carries its node's id in the first column, so a dialog gets from the selected row back to
 * the node by id and holds no pointer to it. Deleting changes the application alone, so the caller
 * fills the list again afterwards.
 */
#include "studio/setup/node_list.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/os/text.h"
#include "platform/ui/shown_text.h"
#include "studio/model/default_node_tags.h"

namespace orvek::setup {

QTreeWidget* MakeNodeList(const QStringList& headers, int stretch) {
  auto* list = new QTreeWidget;
  list->setObjectName("nodeList");
  list->setRootIsDecorated(false);
  list->setHeaderLabels(headers);
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(stretch, QHeaderView::Stretch);
  list->setMinimumHeight(150);
  // The stretched column is kept as a property of the tree, where FillNodeList reads it back to
  // leave that column out of the fitting to contents.
  list->setProperty("stretch", stretch);
  return list;
}

void FillNodeList(QTreeWidget& list, const model::Application& app,
                  const std::function<std::string(const model::NetworkNode&)>& row) {
  list.clear();
  for (const model::NetworkNode& node : app.nodes) {
    const std::string text = row(node);
    QStringList columns;
    for (const std::string_view column : os::Split(text, '\t')) columns << ui::ShownText(column);
    auto* item = new QTreeWidgetItem(columns);
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(node.id.value));
    list.addTopLevelItem(item);
  }
  const int stretch = list.property("stretch").toInt();
  for (int column = 0; column < list.columnCount(); ++column) {
    if (column != stretch) list.resizeColumnToContents(column);
  }
}

model::NodeId NodeOfRow(const QTreeWidgetItem* item) {
  // Without a row, as when nothing in the list is current, the result is the default id.
  if (item == nullptr) return {};
  return model::NodeId{static_cast<std::uint32_t>(item->data(0, Qt::UserRole).toULongLong())};
}

bool AskAndDeleteNode(model::Application& app, model::NodeId id, os::Prompts& prompts) {
  const model::NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return false;
  if (node->IsOwn()) {
    prompts.Notify({"Deleting of Orvek node is not allowed.", "Information"});
    return false;
  }
  // Tags refer to their node by id, so a node in use is refused before the user is asked anything.
  if (app.tags.AnyOn(id)) {
    prompts.Notify(
        {"Tags are defined for the selected node, hence node can not be deleted.", "Information"});
    return false;
  }
  if (node->protocol == 112) {
    // A remote I/O module's channels stay known to the panel under their own names.
    model::AddLocalIoChannelTags(app, node->port, node->modelIndex, node->address - 1);
  }
  if (!prompts.Confirm({"Are you sure you want to delete this node?", "Confirmation"})) {
    return false;
  }
  return prompts.Report(model::DeleteNode(app, id));
}

}  // namespace orvek::setup

/*
 * Lists the nodes of the application and edits one at a time in the fields below the list. The
 * dialog is either at rest, with the list in use and the fields closed, or editing, with the list
 * closed and Ok and Cancel shown. StartEditing moves it from the first state to the second, and
 * Rest brings it back after a save, a deletion or Cancel. Nothing typed reaches the application
 * until Save hands the fields to the node rules. The PLC combo and drivers_ run in parallel, so a
 * combo index is also an index into drivers_.
 */
#include "studio/setup/older_nodes_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/numeric_field.h"
#include "platform/ui/shown_text.h"
#include "studio/editing/node_rules.h"
#include "studio/model/node_rows.h"
#include "studio/resources/help_topics.h"
#include "studio/setup/node_list.h"
#include "studio/setup/port_dialogs.h"
#include "studio/tags/tag_blocks_dialog.h"

namespace orvek::setup {
namespace {

using editing::kMaxOlderNodes;
using editing::NodeFields;
using editing::SaveOlderNode;
using ui::DialogButton;

}  // namespace

OlderNodesDialog::OlderNodesDialog(QWidget* parent, os::Prompts& prompts,
                                   const os::Installation& installation, model::Application& app)
    : QDialog(parent),
      prompts_(prompts),
      installation_(installation),
      app_(app),
      products_(model::ProductList::Read(installation)) {
  setObjectName("nodes");
  setWindowTitle("Network Configuration");
  auto* layout = new QVBoxLayout(this);
  list_ = MakeNodeList({"Address", "Name", "Orvek / PLC", "Blocks"}, 2);
  layout->addWidget(list_);

  auto* listButtons = new QHBoxLayout;
  add_ = DialogButton("&Add a node", "add");
  delete_ = DialogButton("&Delete the node", "delete");
  auto* blocks = DialogButton("&Blocks", "blocks");
  // The blocks dialog works on the application itself, so the rows are filled anew afterwards and
  // a current row is chosen again.
  connect(blocks, &QPushButton::clicked, this, [this] {
    tags::RunTagBlocksDialog(this, app_, prompts_, installation_, SelectedNode());
    FillNodeList();
    SelectFirstRow();
  });
  listButtons->addWidget(add_);
  listButtons->addWidget(delete_);
  listButtons->addWidget(blocks);
  special_ = DialogButton("Special PLC-data", "special");
  special_->hide();
  listButtons->addWidget(special_);
  listButtons->addStretch();
  layout->addLayout(listButtons);

  auto* form = new QFormLayout;
  address_ = new ui::NumericField(os::NumberKind::Decimal, {"001", "255"});
  address_->setObjectName("address");
  address_->setMaxLength(3);
  name_ = new QLineEdit;
  name_->setObjectName("name");
  name_->setMaxLength(model::kMaxNodeNameLength);
  plc_ = new QComboBox;
  plc_->setObjectName("plc");
  model_ = new QComboBox;
  model_->setObjectName("model");
  form->addRow("Node &Address", address_);
  form->addRow("Node &Name", name_);
  form->addRow("&PLC", plc_);
  form->addRow("PLC &Model", model_);
  layout->addLayout(form);

  auto* buttons = new QHBoxLayout;
  ok_ = DialogButton("&Ok", "ok");
  cancel_ = DialogButton("&Cancel", "cancel");
  close_ = DialogButton("&Close", "close");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  auto* help = DialogButton("&Help", "help");
  connect(help, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(5027); });
  buttons->addWidget(close_);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  const auto available = model::ReadCatalogue(installation_, model::kAvailableDriversFile);
  // Without the catalogue the dialog still opens, with an empty PLC combo. Adding then starts with
  // index -1, and Save returns without storing.
  if (!available) prompts_.Notify({"Cannot open PLC file", "Error"});
  drivers_ = available ? *available : std::vector<model::CatalogueEntry>{};
  for (const auto& driver : drivers_) plc_->addItem(ui::ShownText(driver.name));

  connect(add_, &QPushButton::clicked, this, [this] { StartEditing(true); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(ok_, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { Rest(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  // The activated signal comes from the user's choice and not from setCurrentIndex. StartEditing
  // can therefore select an existing node's PLC without its model list being replaced, but must
  // call ChooseDriver itself for a new node.
  connect(plc_, &QComboBox::activated, this, [this] { ChooseDriver(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { StartEditing(false); });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
    const model::NetworkNode* node = app_.nodes.Find(SelectedNode());
    // The panel's own node cannot be deleted. The test of the list keeps Delete closed if the
    // current row changes during an edit.
    delete_->setEnabled(node != nullptr && !node->IsOwn() && list_->isEnabled());
    special_->setVisible(node != nullptr && node->type == model::NodeType::PlcWithSpecialData);
  });
  connect(special_, &QPushButton::clicked, this, [this] {
    RunSpecialPlcDataDialog(this, prompts_, installation_, app_, SelectedNode(),
                            /*ev3Form=*/false);
  });
  // The rows must be there before Rest, which selects the first of them and sets the Delete button
  // by it.
  FillNodeList();
  Rest();
  resize(600, 440);
}

void OlderNodesDialog::FillNodeList() {
  // The namespace is spelled out because the member of the same name hides the free function.
  setup::FillNodeList(*list_, app_, [this](const model::NetworkNode& node) {
    return model::NodeRow(app_, node, products_);
  });
}

void OlderNodesDialog::SelectFirstRow() {
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

model::NodeId OlderNodesDialog::SelectedNode() const { return NodeOfRow(list_->currentItem()); }

// Drops whatever was being edited without storing it. An empty editing_ stands for no existing
// node.
void OlderNodesDialog::Rest() {
  adding_ = false;
  editing_ = {};
  for (QWidget* field : std::initializer_list<QWidget*>{address_, name_, plc_, model_}) {
    field->setEnabled(false);
  }
  address_->clear();
  name_->clear();
  plc_->setCurrentIndex(-1);
  model_->clear();
  list_->setEnabled(true);
  add_->setEnabled(true);
  ok_->hide();
  cancel_->hide();
  SelectFirstRow();
  const model::NetworkNode* node = app_.nodes.Find(SelectedNode());
  // Set here as well as in the list's handler: if the first row was already current, selecting it
  // sends no signal.
  delete_->setEnabled(node != nullptr && !node->IsOwn());
  close_->setFocus();
}

// For a new node editing_ stays empty, and Save passes it on in that form; for an existing one it
// holds the id. The limit on the number of nodes is tested for additions alone, so a full list can
// still be edited.
void OlderNodesDialog::StartEditing(bool adding) {
  if (adding && app_.nodes.size() >= kMaxOlderNodes) {
    prompts_.Notify({"More than 255 nodes not allowed.", "Error"});
    return;
  }
  const model::NetworkNode* node = adding ? nullptr : app_.nodes.Find(SelectedNode());
  if (!adding && node == nullptr) return;
  adding_ = adding;
  editing_ = node != nullptr ? node->id : model::NodeId{};
  for (QWidget* field : std::initializer_list<QWidget*>{address_, name_, plc_, model_}) {
    field->setEnabled(true);
  }
  list_->setEnabled(false);
  add_->setEnabled(false);
  delete_->setEnabled(false);
  ok_->show();
  cancel_->show();
  if (adding) {
    plc_->setCurrentIndex(drivers_.empty() ? -1 : 0);
    ChooseDriver();
    // With 4 as the next address the fields propose "4" and "Node4". A result of 0 proposes
    // nothing.
    if (const int next = app_.nodes.NextNodeAddress(); next != 0) {
      address_->SetText(std::to_string(next));
      name_->setText(QString("Node%1").arg(next));
    }
  } else {
    address_->SetText(std::to_string(node->address));
    name_->setText(ui::ShownText(node->name));
    // A protocol that the catalogue lacks leaves the combo at the -1 set by Rest. Save then
    // accepts the panel's own node but returns early for others.
    for (std::size_t at = 0; at < drivers_.size(); ++at) {
      if (drivers_[at].driver == node->protocol) plc_->setCurrentIndex(static_cast<int>(at));
    }
    model_->clear();
    for (const std::string& model : node->modelNames) model_->addItem(ui::ShownText(model));
    // modelIndex counts from 1 and the combo from 0: model 3 is row 2, and Save adds the 1 again.
    model_->setCurrentIndex(node->modelIndex - 1);
    // Once tags use the node, its PLC, model and name are fixed and the address alone stays open.
    // The closed fields keep their contents, which Save still reads.
    const bool hasTags = app_.tags.AnyOn(node->id);
    plc_->setEnabled(!node->IsOwn() && !hasTags);
    model_->setEnabled(!node->IsOwn() && !hasTags);
    name_->setEnabled(!hasTags);
  }
  address_->setFocus();
}

void OlderNodesDialog::ChooseDriver() {
  model_->clear();
  const int line = plc_->currentIndex();
  if (line < 0 || line >= static_cast<int>(drivers_.size())) return;
  const auto models =
      model::ReadPlcModelList(installation_, drivers_[static_cast<std::size_t>(line)].driver);
  if (!models) {
    prompts_.Report(models);
    Rest();
    return;
  }
  for (const std::string& model : models->modelNames) model_->addItem(ui::ShownText(model));
  model_->setCurrentIndex(0);
}

// A node needs a driver from the catalogue, except the panel's own, which goes on with an empty
// entry.
void OlderNodesDialog::Save() {
  const model::NetworkNode* edited = app_.nodes.Find(editing_);
  model::CatalogueEntry driver;
  const int line = plc_->currentIndex();
  if (line >= 0 && line < static_cast<int>(drivers_.size())) {
    driver = drivers_[static_cast<std::size_t>(line)];
  } else if (edited == nullptr || !edited->IsOwn()) {
    return;
  }
  NodeFields fields;
  fields.port = model::Port::Own;
  fields.address = address_->Text();
  fields.name = ui::ToAnsi(name_->text()).value_or("");
  // With no model selected the index is -1, which is raised to 0 and stored as model 1.
  fields.modelIndex = std::max(model_->currentIndex(), 0) + 1;
  const auto saved = SaveOlderNode(app_, installation_, driver, fields, editing_);
  // A refused node leaves the dialog in its editing state with the typed values in place, and the
  // focus returns to the address.
  if (!prompts_.Report(saved)) {
    address_->setFocus();
    return;
  }
  FillNodeList();
  Rest();
}

void OlderNodesDialog::Delete() {
  // When no node was deleted, the list and its selection stay as they are.
  if (!AskAndDeleteNode(app_, SelectedNode(), prompts_)) return;
  FillNodeList();
  Rest();
}

}  // namespace orvek::setup

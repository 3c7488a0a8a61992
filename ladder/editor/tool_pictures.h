// The pictures of Tuk's tool buttons and of the mouse cursor of an armed tool.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>

#include "ladder/block/instruction.h"
#include "ladder/editing/instruction_bars.h"

namespace orvek::ladder {

/// The picture that a tool button shows: the element as a rung shows it.
QIcon InstructionIcon(Code code);
/// A box on a rung with its short name, as a family bar button shows its instruction; a family
/// button of the TOOLBOX bars shows a stack of them, since it opens a bar of several.
QIcon BoxIcon(const QString& label, QSize size, bool family);
/// The selection tool: an arrow that points at a cell.
QIcon SelectIcon(QSize size);
/// The short name on a family button of the TOOLBOX bars.
QString FamilyLabel(InstructionBarState family);
/// The mouse cursor of an armed tool: a cross whose centre is the point that places, and the
/// tool's picture beside it, so that the engineer sees what the next click puts down.
QCursor ToolCursor(Code code);

}  // namespace orvek::ladder

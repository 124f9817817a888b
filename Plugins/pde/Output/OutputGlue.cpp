// The Output pane's operation table (filled as the pane is built).
#include "OutputPlugin.h"

namespace {
const PluginVTable sOutputVTable = {};
}  // namespace

const PluginVTable* OutputPluginVTable() { return &sOutputVTable; }

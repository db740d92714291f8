// Builds without an editor window: the host's editor-open request is refused.
#include "core/EditorInterface.h"

std::unique_ptr<IPluginEditor> CreatePluginEditor(TVSTPluginBase&, void*) { return nullptr; }

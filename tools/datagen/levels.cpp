#include "tools/datagen/modules.h"

// Placeholder until this part of the generator is written.
bool GenerateLevels(const std::string& /*outDir*/, const std::string& /*sourceDir*/) { return true; }

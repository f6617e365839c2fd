#include "tools/datagen/modules.h"

// Placeholder until this part of the generator is written.
bool GeneratePictures(const std::string& /*outDir*/) { return true; }

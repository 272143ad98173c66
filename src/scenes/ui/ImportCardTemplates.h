#pragma once
// The look of the card that shows a dropped file's import over every screen.
#include "import/DropImporter.h"

namespace Ryzo::Scripts::Scenes {

// On a canvas of its own above the splash; kept across scene loads.
Import::DropImporter& BuildDropImporter();

}  // namespace Ryzo::Scripts::Scenes

// Bitmaps that the plug-in carries inside its own file, looked up by resource name.
#pragma once

#include <string>

#include "platform/gui/Image.h"

// The mask colour of the bitmaps: pixels of this colour are left out when drawn.
constexpr gui::Color kBitmapMaskColor = gui::Hex(0xFF00FF);

// Loads the bitmap named name ("menu16") as opaque pixels; false for an unknown name.
bool LoadBitmapResource(const std::string& name, gui::Image& image);

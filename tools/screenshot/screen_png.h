// Pictures of the text screen as PNG files, for the README and for tests and tools that want
// to show what a program put on the screen.
#pragma once

#include <string>

#include "platform/text/text_screen.h"
#include "tools/screenshot/text_render.h"

namespace screenshot {

// Writes a palette PNG of the sixteen text colours; on failure says why in `error`.
bool WriteIndexedPng(const IndexedImage& image, const std::string& path, std::string& error);

// Renders the screen (with its hardware cursor when visible) and writes it as `path`.
bool WriteScreenPng(const platform::TextScreen& screen, const std::string& path, std::string& error);

}  // namespace screenshot

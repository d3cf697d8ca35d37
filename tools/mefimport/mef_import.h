// Reading an editor map ("MEF 3" text) into render brushes and lights, and the mefimport driver.
#pragma once

#include "tools/common/brushes/brush_kinds.h"
#include "tools/mefimport/light.h"

#include <istream>
#include <string>
#include <vector>

namespace korv {

// Editor units to world units.
constexpr double MEF_UNIT_SCALE = 0.03125;

// The whole conversion: reads the MEF file, then writes the render brushes, a definitions
// specifier naming "test-def.xml" and the lights, in that order. Nothing is written unless the
// whole map was read.
void convert_mef_file(const std::string& definitionsSpecifierOutput, const std::string& lightsOutput,
                      const std::string& mefInput, const std::string& brushesOutput);

// Reads a whole MEF file from the stream (after it was opened) and returns its brushes and lights.
void read_mef(std::istream& is, std::vector<RenderBrushPtr>& brushes, std::vector<Light>& lights);

// The readers of one section each, called after the section's name line.
void read_polyhedral_brush(std::istream& is, std::vector<RenderBrushPtr>& brushes);
void read_architecture_brush_composite(std::istream& is, std::vector<RenderBrushPtr>& brushes);
void read_light_brush(std::vector<Light>& lights, std::istream& is);

// Skips a section: from its "{" line to the matching "}" line.
void skip_section(std::istream& is);

// Writes a definitions specifier file naming the definitions file.
void save_definitions_specifier(const std::string& filename, const std::string& definitionsFilename);

} // namespace korv

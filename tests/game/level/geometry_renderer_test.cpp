/*
 * Checks that the lit and unlit geometry renderers, built directly or through their make_
 * functions, refuse input they cannot draw with an exact message. Each case wraps one construction
 * in a lambda. message_of runs it and returns the text of what it throws. That text is compared
 * with the expected message and labelled with the case's description.
 */
#include "game/level/geometry_renderer.h"

#include "engine/util/resource_directories.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::message_of;

// A lit triangle: each vertex gives a position, texture coordinates and two more coordinates for
// the lightmap.
std::shared_ptr<LitRenderPolygon> lit_square(const std::string& texture) {
  return std::make_shared<LitRenderPolygon>(std::vector<TexturedLitVector3d>{TexturedLitVector3d(0, 0, 0, 0, 0, 0, 0),
                                                                             TexturedLitVector3d(1, 0, 0, 1, 0, 1, 0),
                                                                             TexturedLitVector3d(1, 1, 0, 1, 1, 1, 1)},
                                            texture);
}

// The unlit triangle: each vertex is a position and texture coordinates only.
std::shared_ptr<UnlitRenderPolygon> unlit_square(const std::string& texture) {
  return std::make_shared<UnlitRenderPolygon>(std::vector<TexturedVector3d>{TexturedVector3d(0, 0, 0, 0, 0),
                                                                            TexturedVector3d(1, 0, 0, 1, 0),
                                                                            TexturedVector3d(1, 1, 0, 1, 1)},
                                              texture);
}

// These fail before any texture is made, so they need no OpenGL context.
TEST(GeometryRendererTest, RefusesWhatItCannotDraw) {
  // The test programs have no resources beside them: every texture is missing.
  const std::string missing = (determine_textures_directory() / "wall.png").string();
  struct Case {
    std::string what;
    std::function<void()> build;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"fewer lightmaps than polygons",
       [] {
         // Two polygons against one lightmap: the count check comes first, so the null lightmap is
         // never read.
         LitGeometryRenderer({lit_square("wall"), lit_square("wall")}, {nullptr});
       },
       "The level has 2 lit polygons but only 1 lightmaps"},
      {"no lightmaps", [] { make_lit_geometry_renderer({lit_square("wall")}, {}); },
       "The level has 1 lit polygons but only 0 lightmaps"},
      {"lit texture missing", [] { make_lit_geometry_renderer({lit_square("wall")}, {nullptr}); },
       "File Not Found: " + missing + ". "},
      {"unlit texture missing", [] { make_unlit_geometry_renderer({unlit_square("wall")}); },
       "File Not Found: " + missing + ". "},
      {"texture outside its folder", [] { UnlitGeometryRenderer({unlit_square("../images/loading")}); },
       "Resource name must not leave its directory: ../images/loading"},
      {"absolute texture name", [] { UnlitGeometryRenderer({unlit_square("/etc/passwd")}); },
       "Resource name must be relative to its directory: /etc/passwd"},
      {"empty texture name", [] { UnlitGeometryRenderer({unlit_square("")}); },
       "Empty resource name in " + determine_textures_directory().string()},
  };
  for (const Case& c : cases) {
    // message_of yields "no exception" when the lambda returns normally, so a case that stops
    // throwing shows up as a mismatch.
    EXPECT_EQ(message_of([&] { c.build(); }), c.message) << c.what;
  }
}

} // namespace
} // namespace korv

/*
 * Tests the vertex types built from component strings and the text forms of the auxiliary data
 * attached to polygons: ColPolyAuxData, PortalInfo and OnionPortalInfo. Each type is written with
 * operator<< and read back either through read_auxiliary_text, which must take the whole text, or
 * through operator>> on a stream, and the readers must leave the stream's skipws flag as they
 * found it.
 */
#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/polygon_text.h"
#include "engine/polygons/portal_info.h"
#include "engine/polygons/vertex_types.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace korv {
namespace {

using test::message_of;

template <typename T> std::string text_of(const T& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

// The value read from the whole text as a polygon line reads it, or nothing.
template <typename T> std::optional<T> read_whole(const std::string& text) {
  T value;
  // A refused text gives nullopt, while an exception thrown by the reader passes through to the
  // caller.
  if (!read_auxiliary_text(text, value)) return std::nullopt;
  return value;
}

TEST(VertexTypesTest, ConstructFromComponentStrings) {
  // The textured vertex takes five components, position then u and v, and the lit one seven,
  // adding lu and lv; position_of gives back the first three.
  const TexturedVector3d t(std::vector<std::string_view>{"1", "2", "3", "0.5", "-1"});
  EXPECT_EQ(t.z, 3);
  EXPECT_EQ(t.u, 0.5);
  EXPECT_EQ(t.v, -1);
  EXPECT_EQ(text_of(t), "( 1 2 3 0.5 -1 )");
  const TexturedLitVector3d lit(std::vector<std::string_view>{"1", "2", "3", "4", "5", "6", "7"});
  EXPECT_EQ(lit.lu, 6);
  EXPECT_EQ(lit.lv, 7);
  EXPECT_EQ(position_of(lit).y, 2);

  EXPECT_EQ(message_of([] {
              TexturedVector3d(std::vector<std::string_view>{"1", "2", "3", "4"});
            }),
            "Incorrect number of vector components");
  EXPECT_EQ(message_of([] {
              TexturedLitVector3d(std::vector<std::string_view>{"1", "2", "3", "4", "5"});
            }),
            "Incorrect number of vector components");
  EXPECT_EQ(message_of([] {
              TexturedVector3d(std::vector<std::string_view>{"1", "2", "3", "4", "5x"});
            }),
            "One of the vector components is not a number");
}

TEST(AuxiliaryDataTest, WrittenForms) {
  EXPECT_EQ(text_of(ColPolyAuxData(0, true)), "[ 0 1 ]");
  EXPECT_EQ(text_of(ColPolyAuxData(-1, false)), "[ -1 0 ]");
  EXPECT_EQ(text_of(PortalInfo()), "[ -1 -1 ]");
  EXPECT_EQ(text_of(PortalInfo(4, 7)), "[ 4 7 ]");
  // Only fromLeaf, toLeaf and maps are written, fromMaps is left out, and the maps set comes out
  // in ascending order, so {2, 0} prints as 0 2.
  OnionPortalInfo onion;
  onion.fromLeaf = 3;
  onion.toLeaf = 5;
  EXPECT_EQ(text_of(onion), "[ 3 5 { } ]");
  onion.maps = {2, 0};
  onion.fromMaps = {9};
  EXPECT_EQ(text_of(onion), "[ 3 5 { 0 2 } ]");
}

TEST(AuxiliaryDataTest, ColPolyAuxDataText) {
  struct Case {
    std::string text;
    std::optional<ColPolyAuxData> value;
  };
  // The second value must be exactly 0 or 1; unlike PortalInfo, runs of blanks between tokens are
  // allowed, but anything after the closing bracket is refused.
  const std::vector<Case> cases = {
      {"[ 2 1 ]", ColPolyAuxData(2, true)},
      {"[   2  0   ]", ColPolyAuxData(2, false)},
      {"[ -1 0 ]", ColPolyAuxData(-1, false)},
      {"[ 2 2 ]", {}},
      {"[ 2 -1 ]", {}},
      {"[ x 1 ]", {}},
      {"[ 2 1", {}},
      {"[ 2 1 ] ]", {}},
      {"[ 2 1.5 ]", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read_whole<ColPolyAuxData>(c.text), c.value) << c.text;
}

TEST(AuxiliaryDataTest, PortalInfoTextNeedsSingleBlanks) {
  struct Case {
    std::string text;
    std::optional<PortalInfo> value;
  };
  // Through read_auxiliary_text the form is exact: single blanks only, no trailing blank, and an
  // empty text is refused.
  const std::vector<Case> cases = {
      {"[ 4 7 ]", PortalInfo(4, 7)},
      {"[ -1 12 ]", PortalInfo(-1, 12)},
      {"[ 4  7 ]", {}},
      {"[  4 7 ]", {}},
      {"[ 4 7", {}},
      {"[ 4 7 ] ", {}},
      {"[ 4 x ]", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read_whole<PortalInfo>(c.text), c.value) << c.text;

  // On a stream that skips white space the spacing is free.
  std::istringstream is("[  4   7 ]");
  PortalInfo info;
  is >> info;
  // Stream extraction skips runs of white space, so spacing refused by the whole-text reader is
  // accepted here.
  EXPECT_EQ(info, PortalInfo(4, 7));
}

TEST(AuxiliaryDataTest, OnionPortalInfoText) {
  OnionPortalInfo expected;
  expected.fromLeaf = 3;
  expected.toLeaf = 5;
  expected.maps = {0, 2};
  // Map indices go into a std::set, so the repeated 2 and the order 2 0 both collapse to {0, 2}.
  EXPECT_EQ(read_whole<OnionPortalInfo>("[ 3 5 { 2 0 2 } ]"), expected);
  expected.maps.clear();
  EXPECT_EQ(read_whole<OnionPortalInfo>("[ 3 5 { } ]"), expected);

  // Texts cut before the closing bracket, texts with anything after it and the empty text give
  // nothing, while a non-integer map index throws instead.
  for (const std::string text : {"[ 3 5 { 2 0", "[ 3 5 { 2 } ", "[ 3 5", "[ 3 5 { 1 } ] x", ""}) {
    EXPECT_EQ(read_whole<OnionPortalInfo>(text), std::nullopt) << text;
  }
  EXPECT_EQ(message_of([] { read_whole<OnionPortalInfo>("[ 3 5 { 2 x } ]"); }),
            "One of the map indices was not an integer");
  EXPECT_EQ(message_of([] { read_whole<OnionPortalInfo>("[ 3 5 { 2 1.0 } ]"); }),
            "One of the map indices was not an integer");
}

TEST(AuxiliaryDataTest, ReadersRestoreTheStreamsFlags) {
  // With noskipws set both readers must still parse and then leave the flag off; get consumes the
  // blank between the two values, which such a stream would not skip.
  std::istringstream is("[ 1 1 ] [ 1 2 { 3 } ]");
  is >> std::noskipws;
  ColPolyAuxData col;
  OnionPortalInfo onion;
  is >> col;
  is.get();
  is >> onion;
  EXPECT_TRUE(is);
  EXPECT_EQ(onion.maps, std::set<int>{3});
  EXPECT_FALSE(is.flags() & std::ios_base::skipws);
}

} // namespace
} // namespace korv

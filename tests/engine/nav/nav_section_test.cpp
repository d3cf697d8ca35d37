/*
 * Tests the Nav section text format read by load_nav_section and written by write_nav_section and
 * save_nav_file. A section holds numbered datasets, each a Mesh block of links and polygons, an
 * AdjacencyList block and a PathTable block whose records are raw binary after a text size line.
 * The tests build one three-polygon level as text, read it, check each parsed part and write it
 * back byte for byte. Cut, malformed and out-of-range variants must then fail with an exact
 * message, either from a block loader or from the checks that tie a dataset's blocks together.
 */
#include "engine/nav/nav_section.h"
#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <streambuf>
#include <utility>

namespace korv {
namespace {

using test::message_of;

// Packs one path table record as 8 bytes, the next index and then the float cost, each as its
// 32-bit pattern written least significant byte first, so the result does not depend on the host's
// byte order; next -1 becomes four all-ones bytes.
std::string record(int next, float cost) {
  char bytes[8];
  const std::uint32_t n = static_cast<std::uint32_t>(next);
  std::uint32_t c;
  std::memcpy(&c, &cost, 4);
  for (int k = 0; k < 4; ++k) {
    bytes[k] = static_cast<char>(n >> (8 * k));
    bytes[4 + k] = static_cast<char>(c >> (8 * k));
  }
  return std::string(bytes, 8);
}

// The cost a new PathTable gives its off-diagonal entries, used here for pairs of links with no
// route between them.
const float kNone = 2147483648.0f;

// Polygons A, B and C in a row, C a step higher: walk links 0 (A to B) and 1 (B to A), a step up
// 2 (B to C) and a step down 3 (C to B).
std::string path_table_records() {
  std::string records;
  // Rows and columns are link indices for the 4 links; the only routes are link 0 to link 2, next
  // 2 at cost 1, and link 3 to link 1, next 1 at cost 1, while the diagonal has cost 0 and next
  // -1.
  const int next[4][4] = {{-1, -1, 2, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, 1, -1, -1}};
  const float cost[4][4] = {
      {0, kNone, 1, kNone}, {kNone, 0, kNone, kNone}, {kNone, kNone, 0, kNone}, {kNone, 1, kNone, 0}};
  // Records go out row by row, entry (i, j) at position i * 4 + j, the order in which the loader
  // fills the table.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j)
      records += record(next[i][j], cost[i][j]);
  }
  return records;
}

std::string three_in_a_row() {
  // Polygon lines read nav index, collision polygon, in links, out links; adjacency lines read a
  // node (one per link) and then edges as ( destination length ), with an edgeless node written as
  // its index and a blank.
  return "Nav\n{\nDataset 2\n{\nMesh\n{\nLinks\n{\n"
         "Walk 0 1 [ ( 1 0 0 ) ( 1 1 0 ) ]\n"
         "Walk 1 0 [ ( 1 0 0 ) ( 1 1 0 ) ]\n"
         "StepUp 1 2 [ ( 2 0 0 ) ( 2 1 0 ) ] [ ( 2 0 0.3 ) ( 2 1 0.3 ) ]\n"
         "StepDown 2 1 [ ( 2 0 0.3 ) ( 2 1 0.3 ) ] [ ( 2 0 0 ) ( 2 1 0 ) ]\n"
         "}\nPolygons\n{\n"
         "0 0 [ 1 ] [ 0 ]\n"
         "1 1 [ 0 3 ] [ 1 2 ]\n"
         "2 5 [ 2 ] [ 3 ]\n"
         "}\n}\n"
         "AdjacencyList\n{\n4\n"
         "0 ( 2 1 )\n"
         "1 \n"
         "2 \n"
         "3 ( 1 1 )\n"
         "}\n"
         "PathTable\n{\n4\n" +
         path_table_records() + "\n}\n}\n}\n";
}

// When the count of collision polygons is given, the loader also refuses nav polygons naming one
// at or past that count.
std::shared_ptr<NavManager> read_section(const std::string& text, std::optional<int> collisionPolygons = {}) {
  std::istringstream in(text);
  return load_nav_section(in, collisionPolygons);
}

TEST(NavSectionTest, ThreePolygonsInARowWithAStep) {
  const std::shared_ptr<NavManager> manager = read_section(three_in_a_row());
  ASSERT_EQ(manager->datasets().size(), 1u);
  const std::shared_ptr<NavDataset> dataset = manager->dataset(2);
  const NavMesh& mesh = *dataset->nav_mesh();
  ASSERT_EQ(mesh.links().size(), 4u);
  EXPECT_NE(dynamic_cast<const WalkLink*>(mesh.links()[1].get()), nullptr);
  const auto* up = dynamic_cast<const StepUpLink*>(mesh.links()[2].get());
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->source(), 1);
  EXPECT_EQ(up->destination(), 2);
  // The step up's exit edge is at z 0.3, so its destination position takes that height.
  EXPECT_DOUBLE_EQ(up->dest_position().z, 0.3);
  EXPECT_NE(dynamic_cast<const StepDownLink*>(mesh.links()[3].get()), nullptr);
  ASSERT_EQ(mesh.polygons().size(), 3u);
  EXPECT_EQ(mesh.polygons()[1]->in_links(), (std::vector<int>{0, 3}));
  EXPECT_EQ(mesh.polygons()[1]->out_links(), (std::vector<int>{1, 2}));
  // Collision polygon 5 maps back to nav polygon 2 although the mesh has only three nav polygons.
  EXPECT_EQ(mesh.nav_polygon_index(5), 2);

  const AdjacencyList& adjacency = *dataset->adjacency_list();
  ASSERT_EQ(adjacency.size(), 4);
  ASSERT_EQ(adjacency.adjacent_edges(0).size(), 1u);
  EXPECT_EQ(adjacency.adjacent_edges(0)[0].destination, 2);
  EXPECT_EQ(adjacency.adjacent_edges(0)[0].length, 1.0f);
  EXPECT_TRUE(adjacency.adjacent_edges(1).empty());

  // Entry (0, 2) is link 0's route to link 2, first step 2 at cost 1; (0, 1) keeps the no-route
  // cost.
  const PathTable& table = *dataset->path_table();
  ASSERT_EQ(table.size(), 4);
  EXPECT_EQ(table.entry(0, 2).next, 2);
  EXPECT_EQ(table.entry(0, 2).cost, 1.0f);
  EXPECT_EQ(table.entry(0, 1).cost, kNone);
  EXPECT_EQ(table.entry(2, 2).next, -1);
}

TEST(NavSectionTest, WritesWhatItReads) {
  const std::string text = three_in_a_row();
  std::ostringstream out;
  // Writing must reproduce the input byte for byte, including the blank after each edgeless
  // adjacency node and the raw record bytes.
  write_nav_section(out, *read_section(text));
  EXPECT_EQ(out.str(), text);

  test::TempDir dir;
  save_nav_file((dir / "level.nav").string(), *read_section(text));
  EXPECT_EQ(test::read_file(dir / "level.nav"), text);
  // A missing directory fails at open and /dev/full, which opens but refuses data, fails at write;
  // both messages carry the path.
  EXPECT_EQ(message_of([&] { save_nav_file((dir / "missing" / "x.nav").string(), NavManager()); }),
            "Could not open " + (dir / "missing" / "x.nav").string() + " for writing");
  EXPECT_EQ(message_of([&] { save_nav_file("/dev/full", *read_section(text)); }), "Could not write /dev/full");
}

TEST(NavSectionTest, EmptySectionsAndBlocks) {
  // A section with no datasets reads to an empty manager and writes back as only the header and
  // its braces.
  EXPECT_TRUE(read_section("Nav\n{\n}\n")->datasets().empty());
  std::ostringstream out;
  write_nav_section(out, NavManager());
  EXPECT_EQ(out.str(), "Nav\n{\n}\n");

  // An empty path table still has a blank line between its size and the closing brace: the newline
  // that follows the records of any table.
  const std::string emptyDataset = "Nav\n{\nDataset 0\n{\nMesh\n{\nLinks\n{\n}\nPolygons\n{\n}\n}\n"
                                   "AdjacencyList\n{\n0\n}\nPathTable\n{\n0\n\n}\n}\n}\n";
  const std::shared_ptr<NavManager> manager = read_section(emptyDataset);
  EXPECT_EQ(manager->dataset(0)->path_table()->size(), 0);
  std::ostringstream again;
  write_nav_section(again, *manager);
  EXPECT_EQ(again.str(), emptyDataset);
}

TEST(NavSectionTest, PathTableRecordsAreRawLittleEndianBytes) {
  // Next 5, cost 1.5.
  std::istringstream one("PathTable\n{\n1\n" + std::string("\x05\x00\x00\x00\x00\x00\xC0\x3F", 8) + "\n}\n",
                         std::ios::binary);
  const std::shared_ptr<PathTable> table = load_path_table(one);
  EXPECT_EQ(table->entry(0, 0).next, 5);
  EXPECT_EQ(table->entry(0, 0).cost, 1.5f);
  std::ostringstream out;
  // Writing the loaded table must give back the same header, record bytes and trailer.
  write_path_table(out, *table);
  EXPECT_EQ(out.str(), one.str());

  // Record bytes equal to a line feed or "}" are data: the records are read by count.
  const std::string records = record('\n', 0) + record('}', kNone) + record(-1, 0) + record(0x0A0A0A0A, 1);
  // Four 8-byte records fill a 2 by 2 table; the first next value is 10, a line feed's byte, and
  // 0x0A0A0A0A is four line feed bytes.
  ASSERT_EQ(records.size(), 32u);
  std::istringstream two("PathTable\n{\n2\n" + records + "\n}\n");
  const std::shared_ptr<PathTable> read = load_path_table(two);
  EXPECT_EQ(read->entry(0, 0).next, 10);
  EXPECT_EQ(read->entry(0, 1).next, '}');
  EXPECT_EQ(read->entry(0, 1).cost, kNone);
  EXPECT_EQ(read->entry(1, 0).next, -1);
  EXPECT_EQ(read->entry(1, 1).next, 0x0A0A0A0A);
  // Pins the helper's output to literal bytes, so a change to record cannot pass unseen through
  // tests that only round-trip through it.
  EXPECT_EQ(record(-1, kNone), std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x4F", 8));
}

// A stream over text that cannot seek, as a pipe cannot: its length is not known beforehand.
class UnseekableText : public std::streambuf {
public:
  // Exposes the whole string as the get area and overrides no seek function, so the default
  // seekoff makes tellg report -1.
  explicit UnseekableText(std::string text) : m_text(std::move(text)) {
    setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
  }

private:
  // Owned here because the get area points into this string for the stream's whole life.
  std::string m_text;
};

TEST(NavSectionTest, PathTablesReadFromStreamsThatCannotSeek) {
  const std::string records = record(3, 0.5f) + record(-1, kNone) + record('\n', 2) + record(1, 0);
  UnseekableText text("PathTable\n{\n2\n" + records + "\n}\n");
  std::istream is(&text);
  // Confirms the stream cannot report a position, so this test loads with no way to learn the
  // remaining length in advance.
  ASSERT_EQ(is.tellg(), std::istream::pos_type(-1));
  const std::shared_ptr<PathTable> table = load_path_table(is);
  ASSERT_EQ(table->size(), 2);
  EXPECT_EQ(table->entry(0, 0).next, 3);
  EXPECT_EQ(table->entry(0, 0).cost, 0.5f);
  EXPECT_EQ(table->entry(0, 1).cost, kNone);
  EXPECT_EQ(table->entry(1, 0).next, '\n');
  EXPECT_EQ(table->entry(1, 1).cost, 0);

  // The inputs are one byte short of the records, claim far more records than exist, or lack the
  // newline after the records; each must fail with the same message instead of reading past the
  // data.
  for (const std::string& cut : {"PathTable\n{\n2\n" + records.substr(0, 31),
                                 "PathTable\n{\n2000000000\n" + records + "\n}\n", "PathTable\n{\n2\n" + records}) {
    UnseekableText shortText(cut);
    std::istream shortStream(&shortText);
    EXPECT_EQ(message_of([&] { load_path_table(shortStream); }), "Expected newline after path table");
  }
}

TEST(NavSectionTest, BlockRefusals) {
  struct Case {
    std::string text;
    std::string message;
  };
  // A size of 2 with one record, a missing newline or a huge size all fail on the bytes, adjacency
  // nodes must appear in order with each line starting with its own index (so 4 in the fourth line
  // is entry 3), a huge adjacency size fails on reaching the closing brace, and texts that load
  // expect message_of's no-exception result.
  const std::vector<Case> cases = {
      {"PathTable\n{\n2\n" + record(0, 0) + "\n}\n", "Expected newline after path table"},
      {"PathTable\n{\n1\n" + record(0, 0) + "}\n", "Expected newline after path table"},
      {"PathTable\n{\n1\n" + record(0, 0), "Expected newline after path table"},
      // A size far beyond the data fails on the missing bytes.
      {"PathTable\n{\n2000000000\n" + record(0, 0) + "\n}\n", "Expected newline after path table"},
      {"PathTable\n{\n1.0\n", "The path table size was not an integer"},
      {"PathTable\n{\n-1\n\n}\n", "The path table size is negative"},
      {"PathTable\n{\n", "Unexpected EOF whilst trying to read path table size"},
      {"PathTable\n{\n0\n\n}x\n", "Expected }"},
      {"AdjacencyList\n{\n1\n0 \n}\n", "no exception"},
      {"AdjacencyList\n{\nx\n", "The adjacency list size was not an integer"},
      {"AdjacencyList\n{\n-2\n", "The adjacency list size is negative"},
      {"AdjacencyList\n{\n2000000000\n0 \n}\n", "The first token in the adjacency list entry was not an integer"},
      {"AdjacencyList\n{\n2000000000\n0 \n", "Unexpected EOF whilst trying to read adjacency list entry"},
      {"AdjacencyList\n{\n1\n\n}\n", "Missing adjacency list entry 0"},
      {"AdjacencyList\n{\n1\n  \n}\n", "Missing adjacency list entry 0"},
      {"AdjacencyList\n{\n4\n0 \n1 \n2 \n4 \n}\n", "Bad adjacency list entry 3"},
      {"AdjacencyList\n{\n1\n0 ( 1 2\n}\n", "Bad adjacency list entry 0"},
      {"AdjacencyList\n{\n1\nx ( 1 2 )\n}\n", "The first token in the adjacency list entry was not an integer"},
      {"AdjacencyList\n{\n1\n0 [ 1 2 )\n}\n", "Expected ( to start adjacency list entry edge"},
      {"AdjacencyList\n{\n1\n0 ( 1 2 ]\n}\n", "Expected ) to finish adjacency list entry edge"},
      {"AdjacencyList\n{\n1\n0 ( x 2 )\n}\n", "Bad edge in adjacency list entry 0"},
      {"AdjacencyList\n{\n1\n0 ( 1 2 ) ( 1 y )\n}\n", "Bad edge in adjacency list entry 0"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n0 0 [ ] [ ]\n}\n}\n", "no exception"},
      {"Mesh\n{\nLinks\n{\nWalk\n", "Bad nav link: Walk"},
      {"Mesh\n{\nLinks\n{\nWalk 0 0 [ ( 1 0 0 ) ( 1 1 0 ) ]\n", "Unexpected EOF whilst trying to read nav link"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n0 0 [ ] [ ]\n", "Unexpected EOF whilst trying to read nav polygon"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n}\n", "Unexpected EOF whilst trying to read }"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n0 0 ( ] [ ]\n}\n}\n", "Expected [ to start in links in nav polygon"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n0 0\n}\n}\n", "Expected [ to start in links in nav polygon"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n4 0 [ 1 x ] [ ]\n}\n}\n", "Bad in link for nav polygon 4"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n4 0 [ 1 ]\n}\n}\n", "Expected [ to start out links in nav polygon"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n4 0 [ 1 ] ( ]\n}\n}\n", "Expected [ to start out links in nav polygon"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n4 0 [ ] [ 2 1.5 ]\n}\n}\n", "Bad out link for nav polygon 4"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n4 0 [ 1 2\n}\n}\n", "Expected ] to end in links in nav polygon 4"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n4 0 [ ] [ 1\n}\n}\n", "Expected ] to end out links in nav polygon 4"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\nx 0 [ ] [ ]\n}\n}\n", "Bad nav polygon: x 0 [ ] [ ]"},
      {"Mesh\n{\nLinks\n{\n}\nPolygons\n{\n0\n}\n}\n", "Bad nav polygon: 0"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    // The block name is the text's first line, and only the matching loader runs for each case.
    const std::string& name = c.text.substr(0, c.text.find('\n'));
    const std::string message = message_of([&] {
      if (name == "PathTable") load_path_table(in);
      if (name == "AdjacencyList") load_adjacency_list(in);
      if (name == "Mesh") load_nav_mesh(in);
    });
    EXPECT_EQ(message, c.message) << c.text;
  }
}

TEST(NavSectionTest, SectionRefusals) {
  const std::string text = three_in_a_row();
  // Replaces the first match of from in the good text, and flags the case if from is absent so a
  // stale pattern cannot quietly test the unchanged text.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string result = text;
    const std::size_t at = result.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return result.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    std::string message;
  };
  // Dataset headers need exactly Dataset and a nonnegative integer with no trailing text; after
  // reading, link ends must be nav polygon indices, polygon in and out links, adjacency edges and
  // path table next values (or -1) must be link indices, and the adjacency list and path table
  // need one node per link.
  const std::vector<Case> cases = {
      {"Nav\n{\nDataset\n", "Expected 'Dataset <n>' but read: Dataset"},
      {"Nav\n{\ndataset 1\n", "Expected 'Dataset <n>' but read: dataset 1"},
      {"Nav\n{\nDataset x\n", "One of the dataset indices was not an integer: Dataset x"},
      {"Nav\n{\nDataset 1 \n", "One of the dataset indices was not an integer: Dataset 1 "},
      {"Nav\n{\nDataset -1\n", "One of the dataset indices was < 0: -1"},
      {"Nav\n{\n", "Unexpected EOF whilst trying to read nav dataset"},
      {"Nav\r\n{\n}\n", "Expected Nav"},
      {"Nav\n{\n}", "no exception"},
      {replaced("}\n}\n}\n", "}\n}\n"), "Unexpected EOF whilst trying to read nav dataset"},
      {replaced("}\nPolygons", "}\nPolygon"), "Expected Polygons"},
      // Indices that would send movement and path following outside their arrays.
      {replaced("Walk 1 0", "Walk 1 3"), "Nav dataset 2: link 1 names the nav polygon 3 of 3 nav polygons"},
      {replaced("Walk 0 1", "Walk -1 1"), "Nav dataset 2: link 0 names the nav polygon -1 of 3 nav polygons"},
      {replaced("2 5 [", "2 -1 ["), "Nav dataset 2: nav polygon 2 names the collision polygon -1"},
      {replaced("1 1 [ 0 3 ]", "1 1 [ 0 4 ]"), "Nav dataset 2: nav polygon 1 names the in link 4 of 4 links"},
      {replaced("[ 1 2 ]", "[ 1 -2 ]"), "Nav dataset 2: nav polygon 1 names the out link -2 of 4 links"},
      {replaced("3 ( 1 1 )", "3 ( 4 1 )"), "Nav dataset 2: adjacency list node 3 has an edge to the link 4 of 4 links"},
      {replaced("{\n4\n0 ( 2 1 )\n1 \n2 \n3 ( 1 1 )\n", "{\n3\n0 ( 2 1 )\n1 \n2 \n"),
       "Nav dataset 2: the adjacency list has 3 nodes for 4 links"},
      {replaced("{\n4\n" + path_table_records(), "{\n1\n" + record(-1, 0)),
       "Nav dataset 2: the path table has size 1 for 4 links"},
      {replaced(record(2, 1), record(4, 1)), "Nav dataset 2: path table entry (0, 2) has the next link 4 of 4 links"},
      {replaced(record(2, 1), record(-2, 1)), "Nav dataset 2: path table entry (0, 2) has the next link -2 of 4 links"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { read_section(c.text); }), c.message) << c.text;
  // With 6 collision polygons the highest named index, 5, fits; with 5 it is one past the end.
  EXPECT_EQ(message_of([&] { read_section(text, 6); }), "no exception");
  EXPECT_EQ(message_of([&] { read_section(text, 5); }),
            "Nav dataset 2: nav polygon 2 names the collision polygon 5 of 5 collision polygons");
}

TEST(NavSectionTest, LaterDatasetWithTheSameIndexReplacesTheEarlier) {
  const std::string text = three_in_a_row();
  // Strips the leading Nav line and open brace (6 characters) and the final closing brace and
  // newline (2), leaving only the dataset block to combine with another.
  const std::string body = text.substr(6, text.size() - 6 - 2);
  const std::string emptyDataset = "Dataset 2\n{\nMesh\n{\nLinks\n{\n}\nPolygons\n{\n}\n}\n"
                                   "AdjacencyList\n{\n0\n}\nPathTable\n{\n0\n\n}\n}\n";
  // Whichever dataset 2 comes last wins: the empty one gives 0 links, the full one 4.
  EXPECT_EQ(read_section("Nav\n{\n" + body + emptyDataset + "}\n")->dataset(2)->nav_mesh()->links().size(), 0u);
  EXPECT_EQ(read_section("Nav\n{\n" + emptyDataset + body + "}\n")->dataset(2)->nav_mesh()->links().size(), 4u);
}

TEST(NavSectionTest, CutAtEveryByteFailsCleanly) {
  const std::string text = three_in_a_row();
  // Only the last line feed may go: a last line without one reads normally.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    // Every prefix shorter than the whole text but the last line feed, down to the empty string,
    // must throw, so no cut point yields a half-read dataset.
    const std::string message = message_of([&] { read_section(text.substr(0, length)); });
    EXPECT_NE(message, "no exception") << length;
  }
  EXPECT_EQ(message_of([&] { read_section(text.substr(0, text.size() - 1)); }), "no exception");
}

} // namespace
} // namespace korv

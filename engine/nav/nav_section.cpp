/*
 * Reads and writes a level's navigation data as nested blocks closed by braces. Each dataset has a
 * mesh block of link and polygon lines, an adjacency block with one entry line per node, and a
 * path table block whose n*n records of 8 bytes sit raw between two text lines. load_nav_section
 * calls the readers in that fixed order for each "Dataset <n>" block, and checks each finished
 * dataset before storing it. write_nav_section emits the same layout, with the datasets in
 * ascending map index. The path table reader limits what it allocates to what the stream can
 * actually supply.
 */
#include "engine/nav/nav_section.h"

#include "engine/io/blank_tokens.h"
#include "engine/io/line_readers.h"
#include "engine/io/output_file.h"
#include "engine/util/large_array.h"
#include "engine/util/number_conversion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

namespace korv {

namespace {

// Each path table record is the next link as a 32-bit integer, then the bits of the cost as a
// 32-bit float, both little-endian.
constexpr std::size_t kRecordBytes = 8;
// Path table records are read this many at a time.
constexpr std::size_t kChunkRecords = 4096;

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01 whatever the host byte order.
void put_u32(char* bytes, std::uint32_t value) {
  for (int k = 0; k < 4; ++k)
    bytes[k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

std::uint32_t get_u32(const char* bytes) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
  return value;
}

// The bytes between the stream's read position and its end, when the stream can tell; the
// position is left where it was.
std::optional<std::uint64_t> bytes_left(std::istream& is) {
  const std::istream::pos_type here = is.tellg();
  if (here == std::istream::pos_type(-1)) return std::nullopt;
  is.seekg(0, std::ios::end);
  const std::istream::pos_type end = is.tellg();
  // The flags are cleared before seeking back, so a failed seek to the end cannot stop the return
  // to here.
  is.clear();
  is.seekg(here);
  // Any failure means the length is unknown rather than zero, which sends the caller to the
  // reading fallback.
  if (end == std::istream::pos_type(-1) || end < here || !is) return std::nullopt;
  return static_cast<std::uint64_t>(end - here);
}

// Up to count bytes of the stream, fewer when it ends first.
std::string read_up_to(std::istream& is, std::uint64_t count) {
  std::string bytes;
  char buffer[kChunkRecords * kRecordBytes];
  while (bytes.size() < count) {
    // Reads at most one buffer per pass, so the string grows only by the bytes really delivered.
    const std::uint64_t want = std::min<std::uint64_t>(sizeof buffer, count - bytes.size());
    is.read(buffer, static_cast<std::streamsize>(want));
    bytes.append(buffer, static_cast<std::size_t>(is.gcount()));
    // A short read at the end of the stream still keeps its gcount bytes before stopping.
    if (!is) break;
  }
  return bytes;
}

// Reads the words up to "]" as link indices; the line must hold the "]".
std::vector<int> read_link_list(std::istringstream& in, const std::string& badLinkMessage,
                                const std::string& missingEndMessage) {
  std::vector<int> links;
  std::string word;
  while (true) {
    // Running out of words before "]" throws the missing-end message; for example "[ 3 4" fails,
    // while "[ ]" gives an empty list.
    if (!(in >> word)) throw Exception(missingEndMessage);
    if (word == "]") return links;
    links.push_back(to_number<int>(word, badLinkMessage));
  }
}

std::shared_ptr<NavPolygon> parse_nav_polygon_line(const std::string& line) {
  std::istringstream in(line);
  int ownIndex = 0, collisionPolygon = 0;
  // A line starts with its own index and its collision polygon; the own index is used only in
  // error messages and is not checked against the polygon's position.
  if (!(in >> ownIndex >> collisionPolygon)) throw Exception("Bad nav polygon: " + line);
  const std::string own = std::to_string(ownIndex);

  std::string word;
  in >> word;
  if (word != "[") throw Exception("Expected [ to start in links in nav polygon");
  const std::vector<int> inLinks =
      read_link_list(in, "Bad in link for nav polygon " + own, "Expected ] to end in links in nav polygon " + own);
  // Cleared so that a failed read leaves an empty word rather than the previous one.
  word.clear();
  in >> word;
  if (word != "[") throw Exception("Expected [ to start out links in nav polygon");
  const std::vector<int> outLinks =
      read_link_list(in, "Bad out link for nav polygon " + own, "Expected ] to end out links in nav polygon " + own);
  return std::make_shared<NavPolygon>(collisionPolygon, inLinks, outLinks);
}

void parse_adjacency_entry(const std::string& line, int node, std::vector<AdjacencyList::Edge>& edges) {
  const std::string where = std::to_string(node);
  const std::vector<std::string_view> tokens = split_at_blanks(line);
  if (tokens.empty()) throw Exception("Missing adjacency list entry " + where);
  // An entry is the node number followed by groups of four tokens "( dest length )", so the count
  // minus one must divide by 4; for example "2 ( 5 1.5 )" has 5 tokens and gives one edge to 5
  // with length 1.5.
  if ((tokens.size() - 1) % 4 != 0) throw Exception("Bad adjacency list entry " + where);
  // The leading number must equal the node being read, so the entries must appear in the order 0,
  // 1, 2 and so on.
  if (to_number<int>(tokens[0], "The first token in the adjacency list entry was not an integer") != node) {
    throw Exception("Bad adjacency list entry " + where);
  }
  const std::string badEdge = "Bad edge in adjacency list entry " + where;
  // The divisibility check above ensures that tokens k+1 to k+3 exist.
  for (std::size_t k = 1; k < tokens.size(); k += 4) {
    if (tokens[k] != "(") throw Exception("Expected ( to start adjacency list entry edge");
    if (tokens[k + 3] != ")") throw Exception("Expected ) to finish adjacency list entry edge");
    edges.push_back(
        AdjacencyList::Edge{to_number<int>(tokens[k + 1], badEdge), to_number<float>(tokens[k + 2], badEdge)});
  }
}

} // namespace

std::shared_ptr<NavMesh> load_nav_mesh(std::istream& is) {
  read_checked_line(is, "Mesh");
  read_checked_line(is, "{");
  read_checked_line(is, "Links");
  read_checked_line(is, "{");
  const std::map<std::string, NavLinkLoader> loaders = make_nav_link_loader_table();
  std::vector<std::shared_ptr<NavLink>> links;
  std::string line;
  while (true) {
    read_line(is, line, "nav link");
    // A line that is exactly "}" closes the links block; every other line must be a link line.
    if (line == "}") break;
    links.push_back(load_nav_link(loaders, line));
  }

  read_checked_line(is, "Polygons");
  read_checked_line(is, "{");
  std::vector<std::shared_ptr<NavPolygon>> polygons;
  while (true) {
    read_line(is, line, "nav polygon");
    if (line == "}") break;
    polygons.push_back(parse_nav_polygon_line(line));
  }
  read_checked_line(is, "}");
  // Indices inside links and polygons are not checked here; load_nav_section does that through
  // check_nav_dataset.
  return std::make_shared<NavMesh>(polygons, links);
}

std::shared_ptr<AdjacencyList> load_adjacency_list(std::istream& is) {
  read_checked_line(is, "AdjacencyList");
  read_checked_line(is, "{");
  std::string line;
  read_line(is, line, "adjacency list size");
  const int size = to_number<int>(line, "The adjacency list size was not an integer");
  if (size < 0) throw Exception("The adjacency list size is negative");

  // The lists grow with the entry lines actually read, never ahead of them.
  std::vector<std::vector<AdjacencyList::Edge>> edgeLists;
  for (int node = 0; node < size; ++node) {
    read_line(is, line, "adjacency list entry");
    edgeLists.emplace_back();
    parse_adjacency_entry(line, node, edgeLists.back());
  }
  read_checked_line(is, "}");
  return std::make_shared<AdjacencyList>(std::move(edgeLists));
}

std::shared_ptr<PathTable> load_path_table(std::istream& is) {
  read_checked_line(is, "PathTable");
  read_checked_line(is, "{");
  std::string line;
  read_line(is, line, "path table size");
  const int size = to_number<int>(line, "The path table size was not an integer");
  if (size < 0) throw Exception("The path table size is negative");

  // The records are read by count, from the same stream as the lines (a record byte may be a line
  // feed), and decoded straight into the table's arrays. A table cut short fails as a missing
  // newline after it.
  const std::string cutShort = "Expected newline after path table";
  // Computed in 64 bits, so a size such as 70000 gives 4.9e9 records without overflowing int.
  const std::uint64_t recordCount = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(size);
  const std::size_t n = static_cast<std::size_t>(size);
  const auto decode = [](const char* bytes, std::size_t records, float* costs, std::int32_t* nexts) {
    for (std::size_t r = 0; r < records; ++r) {
      const char* record = bytes + r * kRecordBytes;
      nexts[r] = static_cast<std::int32_t>(get_u32(record));
      // bit_cast reinterprets the stored bits as the float, so a cost comes back with exactly the
      // bits that were written, NaN and infinity included.
      costs[r] = std::bit_cast<float>(get_u32(record + 4));
    }
  };

  const std::optional<std::uint64_t> left = bytes_left(is);
  std::string unsized;
  // The test divides the byte count rather than multiplying the record count, so it cannot
  // overflow; for example 100 bytes hold 12 records.
  if (left) {
    // A size whose records the stream does not hold is refused before anything is allocated.
    if (recordCount > *left / kRecordBytes) throw Exception(cutShort);
  } else {
    // The stream's length cannot be known: the records are read first, into storage that grows
    // only with the bytes actually there.
    if (recordCount > std::numeric_limits<std::size_t>::max() / kRecordBytes) throw Exception(cutShort);
    unsized = read_up_to(is, recordCount * kRecordBytes);
    // A shorter result means the stream ended inside the records.
    if (unsized.size() != recordCount * kRecordBytes) throw Exception(cutShort);
  }

  LargeArray<float> costs(n * n);
  LargeArray<std::int32_t> nexts(n * n);
  // Without a known length the records are already in memory; otherwise they are read in one chunk
  // at a time.
  if (!left) {
    decode(unsized.data(), n * n, costs.data(), nexts.data());
  } else {
    char buffer[kChunkRecords * kRecordBytes];
    for (std::size_t done = 0; done < n * n;) {
      // The last chunk is partial; for example 10000 records are read as 4096, 4096 and 1808.
      const std::size_t records = std::min(kChunkRecords, n * n - done);
      if (!is.read(buffer, static_cast<std::streamsize>(records * kRecordBytes))) throw Exception(cutShort);
      decode(buffer, records, costs.data() + done, nexts.data() + done);
      done += records;
    }
  }
  // The writer puts a line feed after the last record; any other byte, or the end of the stream,
  // means the record count and the data disagree.
  if (is.get() != '\n') throw Exception(cutShort);
  read_checked_line(is, "}");
  return std::make_shared<PathTable>(size, std::move(costs), std::move(nexts));
}

std::shared_ptr<NavManager> load_nav_section(std::istream& is, std::optional<int> collisionPolygonCount) {
  auto manager = std::make_shared<NavManager>();
  read_checked_line(is, "Nav");
  read_checked_line(is, "{");
  std::string line;
  while (true) {
    read_line(is, line, "nav dataset");
    if (line == "}") return manager;
    // Comparing 8 characters also works on shorter lines, which simply fail to match.
    if (line.compare(0, 8, "Dataset ") != 0) throw Exception("Expected 'Dataset <n>' but read: " + line);
    const std::string indexText = line.substr(8);
    // The rest of the line is the index; for example "Dataset 3" gives map index 3.
    const int mapIndex = to_number<int>(indexText, "One of the dataset indices was not an integer: " + line);
    if (mapIndex < 0) throw Exception("One of the dataset indices was < 0: " + indexText);

    read_checked_line(is, "{");
    // The three blocks are read in this fixed order, which write_nav_section also emits.
    std::shared_ptr<NavMesh> mesh = load_nav_mesh(is);
    std::shared_ptr<AdjacencyList> adjacency = load_adjacency_list(is);
    std::shared_ptr<PathTable> table = load_path_table(is);
    auto dataset = std::make_shared<NavDataset>(std::move(adjacency), std::move(mesh), std::move(table));
    // The dataset is checked before it is stored, so the manager never holds one with an
    // out-of-range index; a repeated map index replaces the earlier dataset.
    check_nav_dataset(mapIndex, *dataset, collisionPolygonCount);
    manager->set_dataset(mapIndex, dataset);
    read_checked_line(is, "}");
  }
}

void write_nav_mesh(std::ostream& os, const NavMesh& mesh) {
  os << "Mesh\n{\nLinks\n{\n";
  for (const std::shared_ptr<NavLink>& link : mesh.links()) {
    link->output(os);
    os << '\n';
  }
  os << "}\nPolygons\n{\n";
  for (std::size_t i = 0; i < mesh.polygons().size(); ++i) {
    const NavPolygon& polygon = *mesh.polygons()[i];
    // The written index is the polygon's position, which the reader reads back but does not use.
    os << i << ' ' << polygon.collision_polygon() << " [ ";
    // Each link is followed by a blank, so the line reads back as words like "[ 3 4 ]", which
    // read_link_list takes one at a time.
    for (const int link : polygon.in_links())
      os << link << ' ';
    os << "] [ ";
    for (const int link : polygon.out_links())
      os << link << ' ';
    os << "]\n";
  }
  os << "}\n}\n";
}

void write_adjacency_list(std::ostream& os, const AdjacencyList& list) {
  os << "AdjacencyList\n{\n" << list.size() << '\n';
  for (int node = 0; node < list.size(); ++node) {
    os << node << ' ';
    const std::vector<AdjacencyList::Edge>& edges = list.adjacent_edges(node);
    for (std::size_t k = 0; k < edges.size(); ++k) {
      if (k > 0) os << ' ';
      // Lengths use the stream's current formatting; at the default precision of six significant
      // digits, 1.2345678 reads back as 1.23457.
      os << "( " << edges[k].destination << ' ' << edges[k].length << " )";
    }
    os << '\n';
  }
  os << "}\n";
}

void write_path_table(std::ostream& os, const PathTable& table) {
  os << "PathTable\n{\n" << table.size() << '\n';
  // A row of records at a time, straight from the table's arrays.
  const std::size_t n = static_cast<std::size_t>(table.size());
  // One row of n records is reused for every row, so the buffer takes 8n bytes rather than 8n².
  std::vector<char> records(n * kRecordBytes);
  for (int row = 0; row < table.size(); ++row) {
    const float* costs = table.costs(row);
    const std::int32_t* nexts = table.nexts(row);
    for (std::size_t column = 0; column < n; ++column) {
      char* record = records.data() + column * kRecordBytes;
      // A negative next value such as -1 is written as its two's complement bits and comes back
      // through the static_cast in the loader.
      put_u32(record, static_cast<std::uint32_t>(nexts[column]));
      put_u32(record + 4, std::bit_cast<std::uint32_t>(costs[column]));
    }
    os.write(records.data(), static_cast<std::streamsize>(records.size()));
  }
  // The line feed right after the records is the one load_path_table requires.
  os << "\n}\n";
}

void write_nav_section(std::ostream& os, const NavManager& manager) {
  os << "Nav\n{\n";
  for (const auto& [mapIndex, dataset] : manager.datasets()) {
    os << "Dataset " << mapIndex << "\n{\n";
    write_nav_mesh(os, *dataset->nav_mesh());
    write_adjacency_list(os, *dataset->adjacency_list());
    write_path_table(os, *dataset->path_table());
    os << "}\n";
  }
  os << "}\n";
}

void save_nav_file(const std::string& fileName, const NavManager& manager) {
  // Binary mode keeps the record bytes, line feeds included, unchanged on platforms that would
  // translate them.
  std::ofstream file = open_output_file(fileName, std::ios::binary);
  write_nav_section(file, manager);
  finish_output_file(file, fileName);
}

} // namespace korv

// Property value text (numbers, quoted strings, vectors, pairs, triples, arrays and maps, nested
// freely) turned into its canonical, length-prefixed text, from which the typed readers take values
// apart without knowing the nesting.
#pragma once

#include <string>

namespace korv {

// The canonical text of the one value in the text (read up to its first NUL byte). Never throws: a
// syntax error prints "Parse Error: " and its detail on standard output and yields what was built
// before it, which is empty unless the error followed a complete value. Line feeds between tokens
// are echoed to standard output.
std::string canonicalise_value(const std::string& text);

} // namespace korv

// The plain side of the report benchmark: the kit read directly, as the kit
// benchmark's scan reads it, and the report's pages written with string
// appends, one write a page: the same bytes as the report program's print
// run to disk, without its character sink.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Reads DIR/RECIPES.DBF with its six indexes in number order and writes one
// 66-line page a recipe to `output`, with CR LF line ends and `date` in
// every heading. An empty string, or what went wrong; `pages` gets the
// number written.
std::string plain_report(const std::string& dir, const std::string& output, const std::string& date,
                         std::size_t* pages);

}  // namespace bench

// manpage: makes the man page of a page of the user's manual (docs/manual),
// so that both come from one source. "manpage PAGE.md OUTPUT SOURCE" writes
// OUTPUT; SOURCE names the suite and version in the page's footer. Exit
// status 0 when done, 1 when the page cannot be turned (its line and why on
// standard error), 2 on a wrong command line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "docs/tools/markdown_to_roff.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: manpage PAGE.md OUTPUT SOURCE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "manpage: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream markdown;
  markdown << in.rdbuf();
  const auto page = manual::man_page_of(markdown.str(), argv[3]);
  if (const auto* error = std::get_if<manual::PageError>(&page)) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], error->line, error->reason.c_str());
    return 1;
  }
  const std::string temporary = std::string(argv[2]) + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << std::get<manual::ManPage>(page).roff;
    if (!out.flush()) {
      std::fprintf(stderr, "manpage: cannot write %s\n", temporary.c_str());
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "manpage: cannot write %s\n", argv[2]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}

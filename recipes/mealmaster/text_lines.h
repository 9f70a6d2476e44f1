// Text given piece by piece, as a file is read, cut into its lines: LF,
// CR LF and CR end a line, and a Ctrl+Z (with which DOS files may end)
// ends the text. Only a line cut across two pieces is held; the others
// are handed on as views of the piece.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace recipes {

class LineSplitter {
 public:
  // `line` gets each line without its line end.
  explicit LineSplitter(std::function<void(std::string_view)> line) : line_(std::move(line)) {}

  void add(std::string_view bytes);
  // The last line, when the text does not end with a line end.
  void finish();
  // Whether a Ctrl+Z ended the text (what follows it is no text).
  bool ended() const { return ended_; }

 private:
  std::function<void(std::string_view)> line_;
  std::string pending_;
  bool after_cr_ = false;
  bool ended_ = false;
};

}  // namespace recipes

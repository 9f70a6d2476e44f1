// Text given piece by piece, as a file is read, cut into its lines: LF,
// CR LF and CR end a line, and a Ctrl+Z (with which DOS files may end)
// ends the text. Only a line cut across two pieces is held, and of a line
// only its first kMostLineBytes bytes, so that a file without line ends
// takes no more memory than one of short lines; the others are handed on
// as views of the piece.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace recipes {

class LineSplitter {
 public:
  static constexpr std::size_t kMostLineBytes = 64 * 1024;

  // `line` gets each line without its line end, at most kMostLineBytes of
  // it, and how many of its bytes were left out past them.
  explicit LineSplitter(std::function<void(std::string_view, std::size_t)> line) : line_(std::move(line)) {}

  void add(std::string_view bytes);
  // The last line, when the text does not end with a line end.
  void finish();
  // Whether a Ctrl+Z ended the text (what follows it is no text).
  bool ended() const { return ended_; }

 private:
  // Keeps a part of the line being cut across pieces.
  void keep(std::string_view part);

  std::function<void(std::string_view, std::size_t)> line_;
  std::string pending_;
  std::size_t left_out_ = 0;  // bytes of the pending line past kMostLineBytes
  bool after_cr_ = false;
  bool ended_ = false;
};

}  // namespace recipes

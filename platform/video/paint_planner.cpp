#include "platform/video/paint_planner.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace platform {
namespace {

// Printing through cells that are right already is tried for up to this
// many cells before one that needs painting.
constexpr int kPrintThrough = 8;

constexpr int kNoCost = std::numeric_limits<int>::max();

bool shows_on_blank(const Rendition& r) { return (r.flags & (kUnderline | kReverse)) != 0; }

// Where the cursor stands for a state at cell i.
enum class Where : std::uint8_t {
  on_cell,  // on cell i
  waiting,  // waiting to wrap after the last column of the row before: the next glyph lands on cell i
  beyond,   // after the last column of the row before, where printing does not reach cell i
};

enum class Erase : std::uint8_t {
  none,
  screen,  // the cells from here to the end of the screen are blank in `background`
  row,     // ...to the end of this row; after it as `below` says (an earlier erase of the screen)
};

constexpr std::int8_t kUnknown = -1;

// A pen is an index into the renditions met (Workspace::pens); kUnknown
// where the terminal's rendition is not known.
using Pen = std::int16_t;

// One state of the terminal at a cell. Pens and backgrounds are indexes
// into the search's tables.
struct Key {
  Where where = Where::on_cell;
  Pen pen = kUnknown;
  Erase erase = Erase::none;
  std::int8_t background = kUnknown;  // of the erase
  std::int8_t below = kUnknown;       // of a row erase: the screen erase's background after the row, or none
  std::int8_t line_drawing = kUnknown;  // 0 off, 1 on
  friend bool operator==(const Key&, const Key&) = default;
  // The key as one number, for finding a state among those of a cell.
  std::uint64_t packed() const {
    return static_cast<std::uint64_t>(where) | static_cast<std::uint64_t>(static_cast<std::uint16_t>(pen)) << 8 |
           static_cast<std::uint64_t>(erase) << 24 | static_cast<std::uint64_t>(static_cast<std::uint8_t>(background)) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint8_t>(below)) << 40 |
           static_cast<std::uint64_t>(static_cast<std::uint8_t>(line_drawing)) << 48;
  }
};

// What was sent on the way into a state.
struct Action {
  enum class Kind : std::uint8_t { start, clear, move, print, erase_line, erase_screen, erase_chars };
  Kind kind = Kind::start;
  Pen pen = kUnknown;  // the rendition set first (print, erases, clear)
  int cell = 0;                // the cell printed or erased from
  int count = 0;               // erase_chars: how many
  int to = -1;                 // move, erase_chars: the cell moved to afterwards (-1: none)
  std::int8_t background = kUnknown;  // clear: the background the screen is cleared in
};

// The renditions one cell may be sent in (one or two).
struct PenChoice {
  Pen pens[2] = {kUnknown, kUnknown};
  int count = 0;
  const Pen* begin() const { return pens; }
  const Pen* end() const { return pens + count; }
};

// A change of rendition between two pens, as the search weighs it.
struct Change {
  int bytes = -1;      // -1: not weighed yet
  bool resets = false;  // it resets the rendition, which ends line drawing too
};

// A state of a cell's layer: its key and the node that holds it.
struct Entry {
  std::uint64_t key;
  int node;
};

struct Node {
  Key key;
  int cost = 0;
  int layer = -1;   // the cell; -1 for the start, before any cell
  int parent = -1;  // index of the node it came from
  Action action;
};

}  // namespace

// What the searches work in, kept from one update to the next so that an
// update allocates nothing once the tables have their size: the renditions
// met so far and their changes (weighed once), the tables of the pictures,
// the states and the layers of cells they stand at.
struct PaintPlanner::Workspace {
  // After this many renditions the table starts again at the next update
  // (a picture has a few dozen at most).
  static constexpr std::size_t kMostPens = 1000;
  std::vector<Rendition> pens;
  std::vector<std::vector<Change>> changes;  // [from + 1][to], grown as pens are met

  std::vector<std::int16_t> backgrounds;
  std::vector<std::int8_t> blank_background;
  std::vector<int> next_changed;
  std::vector<std::vector<int>> next_unlike;
  std::vector<std::vector<int>> blank_run;
  std::vector<int> glyph_bytes_off_blank;

  std::vector<Node> nodes;
  std::vector<Node> best_nodes;
  std::vector<std::vector<Entry>> layers;
  std::vector<int> touched;  // the layers that hold states
  std::vector<Entry> kept;   // scratch of the pruning
  std::vector<CursorPosition> start_positions;
};

// The search for one update: the tables of the two pictures, the states
// reached at each cell (layers_) and the cheapest way found to the end.
class PaintPlanner::Search {
 public:
  Search(const PaintPlanner& planner, const Picture& wanted, const Picture& shown, const TerminalState& state,
         std::optional<std::pair<int, int>> cursor)
      : p_(planner),
        wanted_(wanted),
        shown_(shown),
        state_(state),
        cursor_(cursor),
        w_(*planner.workspace_),
        backgrounds_(w_.backgrounds),
        blank_background_(w_.blank_background),
        next_changed_(w_.next_changed),
        next_unlike_(w_.next_unlike),
        blank_run_(w_.blank_run),
        glyph_bytes_off_blank_(w_.glyph_bytes_off_blank),
        pens_(w_.pens),
        changes_(w_.changes),
        nodes_(w_.nodes),
        layers_(w_.layers),
        start_positions_(w_.start_positions) {
    cells_ = p_.rows_ * kVideoColumns;
    // The renditions met are kept; a picture brings few new ones, but
    // after very many the table starts again.
    if (pens_.size() > Workspace::kMostPens) {
      pens_.clear();
      changes_.clear();
    }
    if (caps().auto_margins && !caps().eat_newline_glitch && p_.columns_ == kVideoColumns &&
        p_.terminal_rows_ <= kVideoRows) {
      guard_cell_ = cells_ - 1;  // printing it would scroll the screen
    }
    find_backgrounds();
    compute_tables();
  }

  // Finds the cheapest plan; appends its bytes and updates `shown` and `state`.
  // The terminal as it is is tried first; clearing the screen then only
  // where what it costs at least (the clear and every glyph of the picture
  // on the blanks) is below what was found.
  void run(Picture& shown, TerminalState& state, std::string& out) {
    bool all_unknown = true;
    for (int i = 0; i < cells_ && all_unknown; ++i) all_unknown = shown_[static_cast<std::size_t>(i)] == kUnknownLook;
    const bool can_clear = !p_.erase_display_.empty() || !caps().clear_screen.empty();
    int best_cost = kNoCost;
    int best_end = -1;
    std::vector<Node>& best_nodes = w_.best_nodes;
    best_nodes.clear();
    // Without a clear, a screen of unknown cells costs every one of them.
    if (!(all_unknown && can_clear)) {
      search(false, kNoCost);
      best_cost = finish_cost_;
      best_end = finish_node_;
      best_nodes.swap(nodes_);
    }
    if (can_clear) {
      search(true, best_cost);
      if (finish_node_ >= 0) {
        best_end = finish_node_;
        best_nodes.swap(nodes_);
      }
    }
    nodes_.swap(best_nodes);
    emit(best_end, shown, state, out);
  }

 private:
  const TerminalCaps& caps() const { return p_.caps_; }

  Pen start_pen() {
    return state_.pen ? pen_id(*state_.pen) : kUnknown;
  }

  const std::string& clear_bytes(bool homes) const { return homes ? caps().clear_screen : p_.erase_display_; }

  bool erase_gives(std::int16_t background) const {
    return caps().back_colour_erase || background == kDefaultColour;
  }

  // --- tables of the pictures ------------------------------------------

  void find_backgrounds() {
    backgrounds_.assign(1, kDefaultColour);
    for (int i = 0; i < cells_; ++i) {
      const Look& look = wanted_[static_cast<std::size_t>(i)];
      if (!look.is_blank() || !erase_gives(look.rendition.background)) continue;
      if (std::find(backgrounds_.begin(), backgrounds_.end(), look.rendition.background) == backgrounds_.end()) {
        backgrounds_.push_back(look.rendition.background);
      }
    }
  }

  std::int8_t background_of(int cell) const {
    const Look& look = wanted_[static_cast<std::size_t>(cell)];
    if (!look.is_blank()) return kUnknown;
    for (std::size_t b = 0; b < backgrounds_.size(); ++b) {
      if (backgrounds_[b] == look.rendition.background) return static_cast<std::int8_t>(b);
    }
    return kUnknown;
  }

  void compute_tables() {
    const std::size_t n = static_cast<std::size_t>(cells_) + 1;
    blank_background_.assign(n, kUnknown);
    for (int i = 0; i < cells_; ++i) blank_background_[static_cast<std::size_t>(i)] = background_of(i);
    next_changed_.assign(n, cells_);
    for (int i = cells_ - 1; i >= 0; --i) {
      const bool changed = i != guard_cell_ && !(shown_[static_cast<std::size_t>(i)] == wanted_[static_cast<std::size_t>(i)]);
      next_changed_[static_cast<std::size_t>(i)] = changed ? i : next_changed_[static_cast<std::size_t>(i) + 1];
    }
    next_unlike_.resize(backgrounds_.size());
    blank_run_.resize(backgrounds_.size());
    for (std::size_t b = 0; b < backgrounds_.size(); ++b) {
      next_unlike_[b].assign(n, cells_);
      blank_run_[b].assign(n, 0);
    }
    glyph_bytes_off_blank_.assign(backgrounds_.size(), 0);
    for (std::size_t b = 0; b < backgrounds_.size(); ++b) {
      std::vector<int>& next = next_unlike_[b];
      std::vector<int>& run = blank_run_[b];
      for (int i = cells_ - 1; i >= 0; --i) {
        const auto at = static_cast<std::size_t>(i);
        const bool blank = blank_background_[at] == static_cast<std::int8_t>(b);
        next[at] = (i != guard_cell_ && !blank) ? i : next[at + 1];
        run[at] = blank ? 1 + ((i + 1) % kVideoColumns != 0 ? run[at + 1] : 0) : 0;
        if (!blank && i != guard_cell_) {
          glyph_bytes_off_blank_[b] +=
              static_cast<int>(p_.glyphs_[wanted_[static_cast<std::size_t>(i)].glyph].bytes.size());
        }
      }
    }
  }

  // --- pens ----------------------------------------------------------------

  Pen pen_id(const Rendition& r) {
    for (std::size_t k = 0; k < pens_.size(); ++k) {
      if (pens_[k] == r) return static_cast<Pen>(k);
    }
    pens_.push_back(r);
    return static_cast<Pen>(pens_.size() - 1);
  }

  std::optional<Rendition> pen_of(Pen id) const {
    return id == kUnknown ? std::nullopt : std::optional<Rendition>(pens_[static_cast<std::size_t>(id)]);
  }

  const Change& change(Pen from, Pen to) {
    const auto row = static_cast<std::size_t>(from + 1);
    if (changes_.size() <= row) changes_.resize(row + 1);
    std::vector<Change>& changes_from = changes_[row];
    if (changes_from.size() <= static_cast<std::size_t>(to)) changes_from.resize(pens_.size());
    Change& c = changes_from[static_cast<std::size_t>(to)];
    if (c.bytes < 0) {
      c.bytes = static_cast<int>(p_.change_.bytes(pen_of(from), pens_[static_cast<std::size_t>(to)]).size());
      c.resets = p_.change_.resets(pen_of(from), pens_[static_cast<std::size_t>(to)]) &&
                 !caps().exit_line_drawing.empty() &&
                 caps().reset_rendition.find(caps().exit_line_drawing) != std::string::npos;
    }
    return c;
  }

  int pen_cost(Pen from, Pen to) { return from == to ? 0 : change(from, to).bytes; }

  // The renditions that print a blank in `background` from pen `from`:
  // the pen itself where it has that background and shows nothing on a
  // blank, else the pen with the background changed, or the plain one.
  PenChoice blank_pens(Pen from, std::int16_t background) {
    PenChoice choice;
    const Pen plain = pen_id(Rendition{kDefaultColour, background, 0});
    if (from == kUnknown) {
      choice.pens[choice.count++] = plain;
      return choice;
    }
    const Rendition r = pens_[static_cast<std::size_t>(from)];
    if (r.background == background && !shows_on_blank(r)) {
      choice.pens[choice.count++] = from;
      return choice;
    }
    const Pen kept =
        pen_id(Rendition{r.foreground, background, static_cast<std::uint8_t>(r.flags & ~(kUnderline | kReverse))});
    choice.pens[choice.count++] = kept;
    if (plain != kept) choice.pens[choice.count++] = plain;
    return choice;
  }

  // The renditions an erase to blanks in background index `b` can be sent in.
  PenChoice erase_pens(Pen from, std::int8_t b) {
    if (caps().back_colour_erase) return blank_pens(from, backgrounds_[static_cast<std::size_t>(b)]);
    PenChoice same;  // an erase gives the default background whatever the pen
    same.pens[same.count++] = from;
    return same;
  }

  // --- the search ------------------------------------------------------------

  CursorPosition position_of(int index) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    if (node.layer < 0) return start_positions_[static_cast<std::size_t>(index)];
    const int row = node.layer / kVideoColumns;
    switch (node.key.where) {
      case Where::on_cell: return CursorPosition{row, node.layer % kVideoColumns, true, false};
      case Where::waiting: return CursorPosition{row - 1, kVideoColumns - 1, true, true};
      case Where::beyond: return CursorPosition{row - 1, p_.columns_ > kVideoColumns ? kVideoColumns : kVideoColumns - 1, true, false};
    }
    return {};
  }

  int move_cost(const CursorPosition& from, int cell) const {
    if (from.known && !from.waiting && from.row * kVideoColumns + from.column == cell) return 0;
    return p_.motion_.length(from, cell / kVideoColumns, cell % kVideoColumns);
  }

  int next_need(int i, const Key& key) const {
    const auto at = static_cast<std::size_t>(i);
    switch (key.erase) {
      case Erase::none: return next_changed_[at];
      case Erase::screen: return next_unlike_[static_cast<std::size_t>(key.background)][at];
      case Erase::row: {
        const int x = next_unlike_[static_cast<std::size_t>(key.background)][at];
        const int end = (i / kVideoColumns + 1) * kVideoColumns;
        if (x < end || end >= cells_) return std::min(x, cells_);
        const auto from = static_cast<std::size_t>(end);
        return key.below == kUnknown ? next_changed_[from] : next_unlike_[static_cast<std::size_t>(key.below)][from];
      }
    }
    return cells_;
  }

  // The erase of `key` as it stands at cell k of a later (or the same) row
  // than cell i.
  static Key erase_at(Key key, int i, int k) {
    if (key.erase == Erase::row && k / kVideoColumns != i / kVideoColumns) {
      key.erase = key.below == kUnknown ? Erase::none : Erase::screen;
      key.background = key.below;
      key.below = kUnknown;
    }
    return key;
  }

  void relax(int layer, const Key& key, int cost, int parent, const Action& action) {
    if (cost >= finish_cost_) return;  // bytes only grow: no cheaper plan goes through here
    std::vector<Entry>& entries = layers_[static_cast<std::size_t>(layer)];
    const std::uint64_t packed = key.packed();
    for (const Entry& entry : entries) {
      if (entry.key == packed) {
        Node& node = nodes_[static_cast<std::size_t>(entry.node)];
        if (cost < node.cost) node = Node{key, cost, layer, parent, action};
        return;
      }
    }
    if (entries.empty()) w_.touched.push_back(layer);
    entries.push_back(Entry{packed, static_cast<int>(nodes_.size())});
    nodes_.push_back(Node{key, cost, layer, parent, action});
  }

  void finish(int index, int cost) {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    int total = cost;
    if (node.key.line_drawing == 1) total += static_cast<int>(caps().exit_line_drawing.size());
    if (cursor_) total += move_cost(position_of(index), cursor_->first * kVideoColumns + cursor_->second);
    if (total < finish_cost_) {
      finish_cost_ = total;
      finish_node_ = index;
    }
  }

  // Moves on from node `index` (standing at `from`, `base` bytes so far,
  // the cells before `after` done) to the next cell that needs painting or
  // a few before it; `lead` is what was sent on the way (an erase of
  // characters) and is recorded with the move.
  void jump(int index, const CursorPosition& from, int after, const Key& key, int base, const Action& lead) {
    const int j = next_need(after, key);
    const int layer = nodes_[static_cast<std::size_t>(index)].layer;
    if (j >= cells_) {
      if (lead.kind == Action::Kind::start) {
        finish(index, base);
      } else {
        // An erase of characters is the last thing sent: the cursor stays
        // on its cell, where a state of its own (in no layer) ends the plan.
        Key at_end = key;
        at_end.where = Where::on_cell;
        nodes_.push_back(Node{at_end, base, layer, index, lead});
        finish(static_cast<int>(nodes_.size()) - 1, base);
      }
      return;
    }
    const int row_start = j - j % kVideoColumns;
    int targets[kPrintThrough + 2];
    int count = 0;
    targets[count++] = j;
    if (row_start >= after && row_start < j) targets[count++] = row_start;
    for (int k = std::max({after, row_start, j - kPrintThrough}); k < j; ++k) {
      if (k != row_start) targets[count++] = k;
    }
    for (int t = 0; t < count; ++t) {
      const int k = targets[t];
      const bool here = layer == k && key.where == Where::on_cell && lead.kind == Action::Kind::start;
      if (here) continue;
      Key moved = erase_at(key, std::max(layer, 0), k);
      moved.where = Where::on_cell;
      Action action = lead;
      if (action.kind == Action::Kind::start) action = Action{Action::Kind::move, kUnknown, 0, 0, k};
      action.to = k;
      relax(k, moved, base + move_cost(from, k), index, action);
    }
  }

  // Drops the states that another state of the layer reaches for no more
  // bytes by changing the rendition.
  void prune(std::vector<Entry>& layer) {
    if (layer.size() < 2) return;
    std::vector<Entry>& kept = w_.kept;
    kept.clear();
    for (const Entry& ex : layer) {
      const int x = ex.node;
      const Node& a = nodes_[static_cast<std::size_t>(x)];
      bool dominated = false;
      for (const Entry& ey : layer) {
        const int y = ey.node;
        if (y == x) continue;
        const Node& b = nodes_[static_cast<std::size_t>(y)];
        if (b.key.where != a.key.where || b.key.erase != a.key.erase || b.key.background != a.key.background ||
            b.key.below != a.key.below || b.key.line_drawing != a.key.line_drawing || b.key.pen == kUnknown) {
          continue;
        }
        int via = b.cost;
        if (a.key.pen != kUnknown) {
          if (a.key.line_drawing == 1 && change(b.key.pen, a.key.pen).resets) continue;
          via += pen_cost(b.key.pen, a.key.pen);
        }
        if (via < a.cost || (via == a.cost && y < x)) {
          dominated = true;
          break;
        }
      }
      if (!dominated) kept.push_back(ex);
    }
    layer.swap(kept);
  }

  // A state before any cell: the terminal as it is, or just after clearing
  // the screen, which is an erase of the whole screen in force.
  void add_start(const Key& key, int cost, const CursorPosition& position, const Action& action) {
    start_positions_.push_back(position);
    nodes_.push_back(Node{key, cost, -1, -1, action});
  }

  // The starts: the terminal as it is, or (`clearing`) just after each way
  // of clearing the screen whose least cost is below `below`.
  void add_starts(bool clearing, int below) {
    Key as_is;
    as_is.pen = start_pen();
    as_is.line_drawing = state_.line_drawing ? (*state_.line_drawing ? 1 : 0) : kUnknown;
    if (!clearing) {
      add_start(as_is, 0, state_.position, Action{});
      return;
    }
    // Clearing without moving the cursor, or with the move home where its
    // place is not known (the next move would be an address anyway).
    std::vector<bool> clears;
    if (!p_.erase_display_.empty()) clears.push_back(false);
    if (!caps().clear_screen.empty() && (p_.erase_display_.empty() || !state_.position.known)) clears.push_back(true);
    for (const bool homes : clears) {
      const CursorPosition position = homes ? CursorPosition{0, 0, true, false} : state_.position;
      for (std::size_t b = 0; b < backgrounds_.size(); ++b) {
        if (!erase_gives(backgrounds_[b])) continue;
        for (const Pen pen : erase_pens(as_is.pen, static_cast<std::int8_t>(b))) {
          const int cost = pen_cost(as_is.pen, pen) + static_cast<int>(clear_bytes(homes).size());
          if (cost + glyph_bytes_off_blank_[b] >= below) continue;
          Key cleared = as_is;
          cleared.pen = pen;
          if (pen != as_is.pen && change(as_is.pen, pen).resets) cleared.line_drawing = 0;
          cleared.erase = Erase::screen;
          cleared.background = static_cast<std::int8_t>(b);
          add_start(cleared, cost, position,
                    Action{Action::Kind::clear, pen, 0, homes ? 1 : 0, -1, static_cast<std::int8_t>(b)});
        }
      }
    }
  }

  void search(bool clearing, int below) {
    nodes_.clear();
    start_positions_.clear();
    for (const int layer : w_.touched) layers_[static_cast<std::size_t>(layer)].clear();
    w_.touched.clear();
    layers_.resize(static_cast<std::size_t>(cells_) + 1);
    finish_cost_ = below;  // only a cheaper plan is of use
    finish_node_ = -1;
    add_starts(clearing, below);
    const int starts = static_cast<int>(nodes_.size());
    for (int index = 0; index < starts; ++index) {
      const Node start = nodes_[static_cast<std::size_t>(index)];
      // From the start: where the cursor already is, or a move.
      const CursorPosition& at = start_positions_[static_cast<std::size_t>(index)];
      if (at.known && at.column < kVideoColumns) {
        const int q = at.waiting ? (at.row + 1) * kVideoColumns : at.row * kVideoColumns + at.column;
        if (q <= cells_ && q <= next_need(0, start.key) && (q < cells_ || at.waiting)) {
          Key here = start.key;
          here.where = at.waiting ? Where::waiting : Where::on_cell;
          relax(q, erase_at(here, 0, q), start.cost, index, Action{});
        }
      }
      jump(index, at, 0, start.key, start.cost, Action{});
    }

    for (int i = 0; i <= cells_; ++i) {
      std::vector<Entry>& layer = layers_[static_cast<std::size_t>(i)];
      if (layer.empty()) continue;
      if (i == cells_) {
        for (const Entry& entry : layer) finish(entry.node, nodes_[static_cast<std::size_t>(entry.node)].cost);
        break;
      }
      std::erase_if(layer, [&](const Entry& entry) {
        return nodes_[static_cast<std::size_t>(entry.node)].cost >= finish_cost_;
      });
      prune(layer);
      // The cursor off its cell first: what it does may put it on the cell.
      for (std::size_t k = 0; k < layer.size(); ++k) {
        const int index = layer[k].node;
        if (nodes_[static_cast<std::size_t>(index)].key.where != Where::on_cell) expand(i, index);
      }
      // Erases from a blank, which make states of this same cell.
      const std::size_t before_erases = layer.size();
      for (std::size_t k = 0; k < before_erases; ++k) {
        const int index = layer[k].node;
        if (nodes_[static_cast<std::size_t>(index)].key.where == Where::on_cell) offer_erases(i, index);
      }
      for (std::size_t k = 0; k < layer.size(); ++k) {
        const int index = layer[k].node;
        if (nodes_[static_cast<std::size_t>(index)].key.where == Where::on_cell) expand(i, index);
      }
    }
  }

  void offer_erases(int i, int index) {
    const std::int8_t b = blank_background_[static_cast<std::size_t>(i)];
    if (b == kUnknown || !erase_gives(backgrounds_[static_cast<std::size_t>(b)])) return;
    const Node node = nodes_[static_cast<std::size_t>(index)];
    const std::int8_t below = node.key.erase == Erase::screen ? node.key.background
                              : node.key.erase == Erase::row  ? node.key.below
                                                              : kUnknown;
    for (const Pen pen : erase_pens(node.key.pen, b)) {
      const int cost = node.cost + pen_cost(node.key.pen, pen);
      const bool resets = pen != node.key.pen && change(node.key.pen, pen).resets;
      Key erased = node.key;
      erased.pen = pen;
      if (resets) erased.line_drawing = 0;
      erased.background = b;
      if (!caps().clear_to_line_end.empty()) {
        erased.erase = Erase::row;
        erased.below = below;
        relax(i, erased, cost + static_cast<int>(caps().clear_to_line_end.size()), index,
              Action{Action::Kind::erase_line, pen, i, 0, -1});
      }
      if (!caps().clear_to_screen_end.empty()) {
        erased.erase = Erase::screen;
        erased.below = kUnknown;
        relax(i, erased, cost + static_cast<int>(caps().clear_to_screen_end.size()), index,
              Action{Action::Kind::erase_screen, pen, i, 0, -1});
      }
    }
  }

  void expand(int i, int index) {
    const Node node = nodes_[static_cast<std::size_t>(index)];
    const CursorPosition here = position_of(index);
    const int column = i % kVideoColumns;
    const auto at = static_cast<std::size_t>(i);

    // Print this cell.
    if (node.key.where != Where::beyond && i != guard_cell_) {
      const Look& look = wanted_[at];
      const GlyphBytes& glyph = p_.glyphs_[look.glyph];
      PenChoice pens;
      if (look.is_blank()) {
        pens = blank_pens(node.key.pen, look.rendition.background);
      } else {
        pens.pens[pens.count++] = pen_id(look.rendition);
      }
      for (const Pen pen : pens) {
        int cost = node.cost + pen_cost(node.key.pen, pen);
        std::int8_t drawing = node.key.line_drawing;
        if (pen != node.key.pen && change(node.key.pen, pen).resets) drawing = 0;
        const std::int8_t need = glyph.line_drawing ? 1 : 0;
        if (drawing != need) {
          cost += static_cast<int>((need ? caps().enter_line_drawing : caps().exit_line_drawing).size());
        }
        cost += static_cast<int>(glyph.bytes.size());
        Key next = erase_at(node.key, i, i + 1);
        next.pen = pen;
        next.line_drawing = need;
        if (column + 1 < kVideoColumns) {
          next.where = Where::on_cell;
        } else if (p_.columns_ > kVideoColumns) {
          next.where = Where::beyond;
        } else if (caps().auto_margins && caps().eat_newline_glitch) {
          next.where = Where::waiting;
        } else if (caps().auto_margins) {
          next.where = Where::on_cell;
        } else {
          next.where = Where::beyond;
        }
        relax(i + 1, next, cost, index, Action{Action::Kind::print, pen, i, 0, -1});
      }
    }

    // Go past cells that are right already.
    if (next_need(i, node.key) > i || node.key.where != Where::on_cell) jump(index, here, i, node.key, node.cost, Action{});

    // Erase a run of blanks here and go on after it.
    if (node.key.where != Where::on_cell) return;
    const std::int8_t b = blank_background_[at];
    if (b == kUnknown || !erase_gives(backgrounds_[static_cast<std::size_t>(b)])) return;
    const int count = blank_run_[static_cast<std::size_t>(b)][at];
    const std::string& erase = caps().erase_chars[static_cast<std::size_t>(count)];
    if (count < 1 || erase.empty()) return;
    for (const Pen pen : erase_pens(node.key.pen, b)) {
      Key erased = node.key;
      erased.pen = pen;
      if (pen != node.key.pen && change(node.key.pen, pen).resets) erased.line_drawing = 0;
      const int cost = node.cost + pen_cost(node.key.pen, pen) + static_cast<int>(erase.size());
      const Action lead{Action::Kind::erase_chars, pen, i, count, -1};
      jump(index, here, i + count, erased, cost, lead);
      if (i + count < cells_) {
        Action step = lead;
        step.to = i + count;
        Key moved = erase_at(erased, i, i + count);
        moved.where = Where::on_cell;
        relax(i + count, moved, cost + move_cost(here, i + count), index, step);
      }
    }
  }

  // --- sending the plan ----------------------------------------------------

  void put_pen(Pen pen, TerminalState& state, std::string& out) {
    if (pen == kUnknown) return;
    const Rendition& to = pens_[static_cast<std::size_t>(pen)];
    if (state.pen && *state.pen == to) return;
    const Pen from = state.pen ? pen_id(*state.pen) : kUnknown;
    if (change(from, pen).resets) state.line_drawing = false;
    out += p_.change_.bytes(state.pen, to);
    state.pen = to;
  }

  void put_move(int cell, TerminalState& state, std::string& out) {
    const int row = cell / kVideoColumns, column = cell % kVideoColumns;
    const CursorPosition& from = state.position;
    if (from.known && !from.waiting && from.row == row && from.column == column) return;
    out += p_.motion_.move(from, row, column);
    state.position = CursorPosition{row, column, true, false};
  }

  void put_glyph(int cell, Pen pen, Picture& shown, TerminalState& state, std::string& out) {
    put_pen(pen, state, out);
    const Look& look = wanted_[static_cast<std::size_t>(cell)];
    const GlyphBytes& glyph = p_.glyphs_[look.glyph];
    if (state.line_drawing != glyph.line_drawing) {
      out += glyph.line_drawing ? caps().enter_line_drawing : caps().exit_line_drawing;
      state.line_drawing = glyph.line_drawing;
    }
    out += glyph.bytes;
    shown[static_cast<std::size_t>(cell)] = look;
    const int row = cell / kVideoColumns, column = cell % kVideoColumns;
    if (column + 1 < p_.columns_) {
      state.position = CursorPosition{row, column + 1, true, false};
    } else if (caps().auto_margins && caps().eat_newline_glitch) {
      state.position = CursorPosition{row, column, true, true};
    } else if (caps().auto_margins) {
      state.position = row + 1 < p_.terminal_rows_ ? CursorPosition{row + 1, 0, true, false} : CursorPosition{};
    } else {
      state.position = CursorPosition{row, column, true, false};
    }
  }

  void blank_out(Picture& shown, int from, int to, const TerminalState& state) {
    const std::int16_t background =
        caps().back_colour_erase && state.pen ? state.pen->background : kDefaultColour;
    for (int k = from; k < to; ++k) shown[static_cast<std::size_t>(k)] = blank_look(background);
  }

  void emit(int end, Picture& shown, TerminalState& state, std::string& out) {
    std::vector<int> chain;
    for (int index = end; index >= 0; index = nodes_[static_cast<std::size_t>(index)].parent) chain.push_back(index);
    std::reverse(chain.begin(), chain.end());
    for (const int index : chain) {
      const Action& a = nodes_[static_cast<std::size_t>(index)].action;
      switch (a.kind) {
        case Action::Kind::start:
          break;
        case Action::Kind::clear:
          if (caps().back_colour_erase) put_pen(a.pen, state, out);
          out += clear_bytes(a.count != 0);
          if (a.count != 0) state.position = CursorPosition{0, 0, true, false};
          std::fill(shown.begin(), shown.end(), blank_look(backgrounds_[static_cast<std::size_t>(a.background)]));
          break;
        case Action::Kind::move:
          put_move(a.to, state, out);
          break;
        case Action::Kind::print:
          put_glyph(a.cell, a.pen, shown, state, out);
          break;
        case Action::Kind::erase_line:
          if (caps().back_colour_erase) put_pen(a.pen, state, out);
          out += caps().clear_to_line_end;
          blank_out(shown, a.cell, (a.cell / kVideoColumns + 1) * kVideoColumns, state);
          break;
        case Action::Kind::erase_screen:
          if (caps().back_colour_erase) put_pen(a.pen, state, out);
          out += caps().clear_to_screen_end;
          blank_out(shown, a.cell, kScreenCells, state);
          break;
        case Action::Kind::erase_chars:
          if (caps().back_colour_erase) put_pen(a.pen, state, out);
          out += caps().erase_chars[static_cast<std::size_t>(a.count)];
          blank_out(shown, a.cell, a.cell + a.count, state);
          if (a.to >= 0) put_move(a.to, state, out);
          break;
      }
    }
    if (state.line_drawing == true) {
      out += caps().exit_line_drawing;
      state.line_drawing = false;
    }
    if (cursor_) put_move(cursor_->first * kVideoColumns + cursor_->second, state, out);
  }

  const PaintPlanner& p_;
  const Picture& wanted_;
  const Picture& shown_;
  const TerminalState& state_;
  std::optional<std::pair<int, int>> cursor_;
  int cells_ = 0;
  int guard_cell_ = -1;

  Workspace& w_;
  std::vector<std::int16_t>& backgrounds_;            // of blanks an erase can give; [0] the default
  std::vector<std::int8_t>& blank_background_;        // per cell: its background's index, or none
  std::vector<int>& next_changed_;                    // per cell: the next that differs from what is shown
  std::vector<std::vector<int>>& next_unlike_;        // per background, per cell: the next not blank in it
  std::vector<std::vector<int>>& blank_run_;          // per background, per cell: blanks in it from there in the row
  std::vector<int>& glyph_bytes_off_blank_;           // per background: glyph bytes of the cells not blank in it
  std::vector<Rendition>& pens_;
  std::vector<std::vector<Change>>& changes_;  // [from + 1][to]

  std::vector<Node>& nodes_;
  std::vector<std::vector<Entry>>& layers_;
  std::vector<CursorPosition>& start_positions_;  // of the start nodes, which come first
  int finish_cost_ = kNoCost;
  int finish_node_ = -1;
};

PaintPlanner::PaintPlanner(const TerminalCaps& caps, const GlyphTable& glyphs, const CursorMotion& motion,
                           const RenditionChange& change)
    : caps_(caps), glyphs_(glyphs), motion_(motion), change_(change), workspace_(std::make_unique<Workspace>()) {
  if (caps_.clear_to_screen_end == "\x1b[J") erase_display_ = "\x1b[2J";
}

PaintPlanner::~PaintPlanner() = default;

void PaintPlanner::set_size(int rows, int columns) {
  terminal_rows_ = rows;
  rows_ = std::min(rows, kVideoRows);
  columns_ = std::max(columns, kVideoColumns);
}

void PaintPlanner::paint(const Picture& wanted, Picture& shown, TerminalState& state,
                         std::optional<std::pair<int, int>> cursor, std::string& out) {
  Search(*this, wanted, shown, state, cursor).run(shown, state, out);
}

}  // namespace platform

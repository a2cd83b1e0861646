// Par: the deal a setup gives, and the search over compact boards that plays it move by move, keeping the
// most promising boards of each move and merging the same boards reached in different ways.
#include "play/par_search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "play/bitboard.h"
#include "random/random.h"

namespace {

constexpr int32_t kSkipCost = 7;
// The move of a node reached by a skip; below it, the index of a placement among the piece's (64 at most).
constexpr uint32_t kSkipMove = 0xFF;

// A board the search keeps, with how it was reached.
struct TNode {
  BitBoard board = 0;
  int32_t score = 0;
  // Skips left; -1: no limit.
  int32_t skips = -1;
  // How promising it is: the score and the board's shape together.
  int32_t rank = 0;
  // Its parent's index among the boards kept at the move before (shifted by 8), and the move from there.
  uint32_t from = 0;
};

// The end of a game that stopped early: a skip with no skips left ends it where it is.
struct TEnded {
  int32_t score = std::numeric_limits<int32_t>::min();
  // The move it ended at, and the index of the node it ended from among that move's boards.
  size_t level = 0;
  uint32_t node = 0;
};

// How a board looks for the moves to come, in quarter points. Filled cells gathered into 3 x 3 squares are
// on their way to a clear (a square of n filled cells counts n * n); an empty cell shut in on every side by
// filled cells or edges takes only the pieces of one cell and the diagonals; every filled cell is room lost.
// The weights are those that found the true best most often on short deals.
int32_t Shape(BitBoard board, const TBitRules& rules) {
  const int32_t w = rules.Width();
  const int32_t h = rules.Height();
  BitBoard inside = 0;
  for (int32_t y = 0; y < h; ++y) inside |= ((BitBoard{1} << w) - 1) << (y * 8);
  const BitBoard empty = ~board & inside;
  // A neighbour that is filled or off the board, in each direction; the first and last columns and rows of
  // the word have theirs off it (a shift would bring in the next row's cells).
  const BitBoard blocked = board | ~inside;
  constexpr BitBoard kFirstColumn = 0x0101010101010101ull;
  const BitBoard left = (blocked << 1) | kFirstColumn;
  const BitBoard right = (blocked >> 1) | (kFirstColumn << 7);
  const BitBoard up = (blocked << 8) | 0xFFull;
  const BitBoard down = (blocked >> 8) | (0xFFull << 56);
  const BitBoard shut = empty & left & right & up & down;
  int32_t gathered = 0;
  for (int32_t y = 0; y + 3 <= h; ++y) {
    for (int32_t x = 0; x + 3 <= w; ++x) {
      const int32_t n = std::popcount(board & (BitBoard{0x070707} << (y * 8 + x)));
      gathered += n * n;
    }
  }
  return 4 * gathered / 9 - 6 * std::popcount(shut) - std::popcount(board);
}

// The boards of the next move: each board (with its skips) once, at its best score. With a width, once
// twice that many are held the most promising width of them are kept and the rest dropped, and from then on
// a board ranked below every one kept is not taken: only the most promising width boards remain, and memory
// stays within three times the width, however many boards the move makes.
class TNextBoards {
 public:
  void Start(size_t width) {
    width_ = width;
    floor_ = std::numeric_limits<int32_t>::min();
    nodes_.clear();
    if (width_ > 0) {
      nodes_.reserve(2 * width_);
      Index(4 * width_);
    } else {
      Index(1024);
    }
  }

  void Add(const TNode& node) {
    if (width_ > 0 && node.rank < floor_) return;
    uint32_t& at = Find(node.board, node.skips);
    if (at != kEmpty) {
      if (nodes_[at].score < node.score) nodes_[at] = node;
      return;
    }
    at = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(node);
    if (width_ > 0 && nodes_.size() >= 2 * width_) {
      Keep(width_);
    } else if (width_ == 0 && nodes_.size() * 2 > slots_.size()) {
      Index(slots_.size() * 2);
    }
  }

  // The boards kept, the most promising width of them.
  std::vector<TNode>& Finish() {
    if (width_ > 0 && nodes_.size() > width_) Keep(width_);
    return nodes_;
  }

 private:
  static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();

  void Keep(size_t count) {
    std::nth_element(nodes_.begin(), nodes_.begin() + static_cast<std::ptrdiff_t>(count) - 1, nodes_.end(),
                     [](const TNode& a, const TNode& b) { return a.rank > b.rank; });
    floor_ = nodes_[count - 1].rank;
    nodes_.resize(count);
    Index(slots_.size());
  }

  // The slot table made anew at this size (a power of two), the boards held filed in it.
  void Index(size_t size) {
    size_t power = 16;
    while (power < size) power *= 2;
    slots_.assign(power, kEmpty);
    mask_ = power - 1;
    for (uint32_t i = 0; i < nodes_.size(); ++i) Find(nodes_[i].board, nodes_[i].skips) = i;
  }

  uint32_t& Find(BitBoard board, int32_t skips) {
    const uint64_t hash =
        (board ^ (static_cast<uint64_t>(static_cast<uint32_t>(skips)) << 57)) * 0x9E3779B97F4A7C15ull;
    size_t slot = static_cast<size_t>(hash >> 20) & mask_;
    for (;;) {
      uint32_t& at = slots_[slot];
      if (at == kEmpty || (nodes_[at].board == board && nodes_[at].skips == skips)) return at;
      slot = (slot + 1) & mask_;
    }
  }

  size_t width_ = 0;
  int32_t floor_ = 0;
  std::vector<TNode> nodes_;
  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
};

// The most points cells can still score: every cell cleared in a 3 x 3 rectangle, 30 points for 9.
int32_t MostPoints(int32_t cells) { return (cells * 30 + 8) / 9; }

// The search; width 0: no limit (every board kept). With a floor, boards that cannot reach it even if every
// cell on them and in the pieces to come were cleared in 3 x 3 rectangles are dropped (the floor is a score
// already reached, so nothing better is lost), and only the score is asked for.
std::optional<TParResult> Search(const TParDeal& deal, const std::atomic<bool>* stop, int64_t width,
                                 std::optional<int32_t> floor = std::nullopt) {
  const TBitRules rules(deal.width, deal.height);
  const size_t count = deal.pieces.size();
  static const std::vector<TBitRules::TMove> kNone;
  const auto movesOf = [&](size_t d) -> const std::vector<TBitRules::TMove>& {
    const int32_t piece = deal.pieces[d];
    return piece >= 0 && piece < TBitRules::kPieces ? rules.Moves(piece) : kNone;
  };
  // Cells of the pieces from each move to the end.
  std::vector<int32_t> cellsToCome(count + 1, 0);
  for (size_t d = count; d-- > 0;) {
    const auto& moves = movesOf(d);
    cellsToCome[d] = cellsToCome[d + 1] + (moves.empty() ? 0 : std::popcount(moves[0].cells));
  }
  // How each board kept at each move was reached (its node's from), for the game back from the best end.
  std::vector<std::vector<uint32_t>> reached;
  std::vector<TNode> level{{0, 0, deal.skips, 0, 0}};
  TNextBoards next;
  TEnded ended;
  TParResult result;
  for (size_t d = 0; d < count; ++d) {
    const auto& moves = movesOf(d);
    const bool last = d + 1 == count;
    next.Start(static_cast<size_t>(width));
    for (uint32_t i = 0; i < level.size(); ++i) {
      if (stop != nullptr && (i & 255) == 0 && stop->load(std::memory_order_relaxed)) return std::nullopt;
      const TNode& node = level[i];
      for (size_t m = 0; m < moves.size(); ++m) {
        TNode child{node.board, 0, node.skips, 0, (i << 8) | static_cast<uint32_t>(m)};
        int32_t points = 0;
        if (!rules.Play(child.board, moves[m], points)) continue;
        child.score = node.score + points;
        ++result.boards;
        if (floor && child.score + MostPoints(std::popcount(child.board) + cellsToCome[d + 1]) < *floor)
          continue;
        if (width > 0) child.rank = child.score * 4 + Shape(child.board, rules);
        next.Add(child);
      }
      if (node.skips != 0) {
        // The last move's skip ends the game and so costs nothing.
        TNode child{node.board, node.score - (last ? 0 : kSkipCost), node.skips < 0 ? -1 : node.skips - 1, 0,
                    (i << 8) | kSkipMove};
        ++result.boards;
        if (width > 0) child.rank = child.score * 4 + Shape(child.board, rules);
        next.Add(child);
      } else if (node.score > ended.score) {
        ended = {node.score, d, i};
      }
    }
    std::vector<TNode>& made = next.Finish();
    level.swap(made);
    if (!floor) {
      std::vector<uint32_t>& from = reached.emplace_back(level.size());
      for (size_t i = 0; i < level.size(); ++i) from[i] = level[i].from;
    }
  }

  // The best end: after the last move, or a game ended early by a skip with none left.
  uint32_t best = 0;
  for (uint32_t i = 1; i < level.size(); ++i) {
    if (level[i].score > level[best].score) best = i;
  }
  const bool early = level.empty() || ended.score > level[best].score;
  result.score = early ? ended.score : level[best].score;
  if (floor) {
    result.score = std::max(result.score, *floor);
    return result;
  }
  size_t depth = early ? ended.level : count;
  uint32_t node = early ? ended.node : best;
  if (early) result.moves.push_back({-1, -1, true});  // the skip that ends it
  // Back from the end to the first move.
  for (; depth > 0; --depth) {
    const uint32_t from = reached[depth - 1][node];
    const uint32_t move = from & 0xFF;
    if (move == kSkipMove) {
      result.moves.push_back({-1, -1, true});
    } else {
      const auto& placed = movesOf(depth - 1)[move];
      result.moves.push_back({placed.x, placed.y, false});
    }
    node = from >> 8;
  }
  std::reverse(result.moves.begin(), result.moves.end());
  return result;
}

}  // namespace

std::optional<TParDeal> ParDealOf(const TGameSetup& setup) {
  const bool standard = setup.mode == GameMode::Standard;
  const bool custom = setup.mode == GameMode::Custom;
  if (!(standard || custom) || setup.seed == 0 || setup.moves <= 0) return std::nullopt;
  if (setup.width < 1 || setup.height < 1 || setup.width > TBitRules::kMaxSide ||
      setup.height > TBitRules::kMaxSide)
    return std::nullopt;
  TParDeal deal;
  deal.width = setup.width;
  deal.height = setup.height;
  deal.skips = setup.skips < 0 ? -1 : setup.skips;
  const int32_t kept = RndSeed();
  SeedRnd(setup.seed);
  // The shuffled set as the single-player game deals it: every shape once, shuffled from the end.
  std::vector<int32_t> set(TBitRules::kPieces);
  for (int32_t i = 0; i < TBitRules::kPieces; ++i) set[static_cast<size_t>(i)] = i;
  for (int32_t k = TBitRules::kPieces; k > 1;) {
    const int32_t j = Rand(0, k - 1);
    --k;
    std::swap(set[static_cast<size_t>(j)], set[static_cast<size_t>(k)]);
  }
  deal.pieces.assign(set.begin(), set.begin() + std::min(setup.moves, TBitRules::kPieces));
  // Past the set, a random piece for every move, drawn as the queue moves on.
  for (int32_t m = TBitRules::kPieces; m < setup.moves; ++m)
    deal.pieces.push_back(Rand(0, TBitRules::kPieces - 1));
  SeedRnd(kept);
  return deal;
}

std::optional<TParResult> FindPar(const TParDeal& deal, const std::atomic<bool>* stop, int64_t width) {
  if (width <= 0) {
    const auto moves = static_cast<int64_t>(std::max<size_t>(deal.pieces.size(), 1));
    width = std::clamp(kParWidthByMoves / moves / moves, kParLeastWidth, kParMostWidth);
  }
  return Search(deal, stop, width);
}

TParResult ExhaustiveBest(const TParDeal& deal) {
  const TParResult par = *FindPar(deal);
  TParResult best = *Search(deal, nullptr, 0, par.score);
  best.boards += par.boards;
  return best;
}

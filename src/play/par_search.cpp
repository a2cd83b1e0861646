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
// The move of a node that was reached by a skip; below it, the index of a placement among the piece's.
constexpr uint16_t kSkipMove = 0xFFFF;

// A board the search keeps, with how it was reached.
struct TNode {
  BitBoard board = 0;
  int32_t score = 0;
  // Skips left; -1: no limit.
  int32_t skips = -1;
  // Its parent's index among the boards kept at the move before, and the move from there.
  uint32_t parent = 0;
  uint16_t move = 0;
  // How promising it is: the score and the board's shape together.
  int32_t rank = 0;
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
  // A neighbour that is filled or off the board, in each direction.
  const BitBoard left = (board << 1) | ~(inside << 1);
  const BitBoard right = (board >> 1) | ~(inside >> 1);
  const BitBoard up = (board << 8) | ~(inside << 8);
  const BitBoard down = (board >> 8) | ~(inside >> 8);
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

// An open-addressed table from a board and its skips to the index of the best child found for it.
class TMerge {
 public:
  void Reset(size_t entries) {
    size_t size = 16;
    while (size < entries * 2) size *= 2;
    if (slots_.size() != size)
      slots_.assign(size, kEmpty);
    else
      std::fill(slots_.begin(), slots_.end(), kEmpty);
    mask_ = size - 1;
  }
  // The slot of the key: the child index there, or kEmpty to fill.
  uint32_t& Find(const std::vector<TNode>& nodes, BitBoard board, int32_t skips) {
    uint64_t hash =
        (board ^ (static_cast<uint64_t>(static_cast<uint32_t>(skips)) << 57)) * 0x9E3779B97F4A7C15ull;
    size_t slot = static_cast<size_t>(hash >> 20) & mask_;
    for (;;) {
      uint32_t& at = slots_[slot];
      if (at == kEmpty) return at;
      const TNode& node = nodes[at];
      if (node.board == board && node.skips == skips) return at;
      slot = (slot + 1) & mask_;
    }
  }
  static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();

 private:
  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
};

// The most points cells can still score: every cell cleared in a 3 x 3 rectangle, 30 points for 9.
int32_t MostPoints(int32_t cells) { return (cells * 30 + 8) / 9; }

// The search; width 0: no limit (every board kept). With a floor, boards that cannot reach it even if every
// cell on them and in the pieces to come were cleared in 3 x 3 rectangles are dropped: the floor is a score
// already reached, so nothing better is lost.
std::optional<TParResult> Search(const TParDeal& deal, const std::atomic<bool>* stop, int64_t width,
                                 std::optional<int32_t> floor = std::nullopt) {
  const TBitRules rules(deal.width, deal.height);
  // Cells of the pieces from each move to the end.
  std::vector<int32_t> cellsToCome(deal.pieces.size() + 1, 0);
  for (size_t d = deal.pieces.size(); d-- > 0;) {
    const int32_t piece = deal.pieces[d];
    const bool known = piece >= 0 && piece < TBitRules::kPieces && !rules.Moves(piece).empty();
    cellsToCome[d] = cellsToCome[d + 1] + (known ? std::popcount(rules.Moves(piece)[0].cells) : 0);
  }
  std::vector<std::vector<TNode>> levels(1);
  levels[0].push_back({0, 0, deal.skips, 0, 0, 0});
  TEnded ended;
  TParResult result;
  TMerge merge;
  std::vector<TNode> children;
  const size_t count = deal.pieces.size();
  for (size_t d = 0; d < count; ++d) {
    const std::vector<TNode>& level = floor ? levels.back() : levels[d];
    const int32_t piece = deal.pieces[d];
    const bool last = d + 1 == count;
    const std::vector<TBitRules::TMove> none;
    const auto& moves = piece >= 0 && piece < TBitRules::kPieces ? rules.Moves(piece) : none;
    children.clear();
    merge.Reset(level.size() * (moves.size() + 1));
    const auto add = [&](const TNode& child) {
      uint32_t& at = merge.Find(children, child.board, child.skips);
      if (at == TMerge::kEmpty) {
        at = static_cast<uint32_t>(children.size());
        children.push_back(child);
      } else if (children[at].score < child.score) {
        children[at] = child;
      }
    };
    for (uint32_t i = 0; i < level.size(); ++i) {
      if (stop != nullptr && (i & 255) == 0 && stop->load(std::memory_order_relaxed)) return std::nullopt;
      const TNode& node = level[i];
      for (size_t m = 0; m < moves.size(); ++m) {
        BitBoard board = node.board;
        int32_t points = 0;
        if (!rules.Play(board, moves[m], points)) continue;
        const int32_t score = node.score + points;
        if (floor && score + MostPoints(std::popcount(board) + cellsToCome[d + 1]) < *floor) continue;
        add({board, score, node.skips, i, static_cast<uint16_t>(m), 0});
      }
      if (node.skips != 0) {
        // The last move's skip ends the game and so costs nothing.
        const int32_t skips = node.skips < 0 ? -1 : node.skips - 1;
        add({node.board, node.score - (last ? 0 : kSkipCost), skips, i, kSkipMove, 0});
      } else if (node.score > ended.score) {
        ended = {node.score, d, i};
      }
    }
    result.boards += static_cast<int64_t>(children.size());
    if (width > 0 && children.size() > static_cast<size_t>(width)) {
      for (TNode& child : children) child.rank = child.score * 4 + Shape(child.board, rules);
      std::nth_element(children.begin(), children.begin() + width, children.end(),
                       [](const TNode& a, const TNode& b) { return a.rank > b.rank; });
      children.resize(static_cast<size_t>(width));
    }
    // Without a floor every board is kept and the game to the best is not asked for: one level is enough.
    if (floor)
      levels.back().swap(children);
    else
      levels.emplace_back(children.begin(), children.end());
  }

  // The best end: after the last move, or a game ended early by a skip with none left.
  const std::vector<TNode>& final = levels.back();
  size_t level = count;
  if (floor) {
    result.score = *floor;
    for (const TNode& node : final) result.score = std::max(result.score, node.score);
    result.score = std::max(result.score, ended.score);
    return result;
  }
  uint32_t best = 0;
  bool found = false;
  for (uint32_t i = 0; i < final.size(); ++i) {
    if (!found || final[i].score > final[best].score) best = i, found = true;
  }
  result.score = found ? final[best].score : ended.score;
  if (!found || ended.score > final[best].score) {
    result.score = ended.score;
    level = ended.level;
    best = ended.node;
    result.moves.push_back({-1, -1, true});  // the skip that ends it
  }
  // Back from the end to the first move.
  std::vector<TParMove> path;
  for (size_t d = level; d > 0; --d) {
    const TNode& node = levels[d][best];
    if (node.move == kSkipMove) {
      path.push_back({-1, -1, true});
    } else {
      const auto& move = rules.Moves(deal.pieces[d - 1])[node.move];
      path.push_back({move.x, move.y, false});
    }
    best = node.parent;
  }
  std::reverse(path.begin(), path.end());
  path.insert(path.end(), result.moves.begin(), result.moves.end());
  result.moves = std::move(path);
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
    width = std::clamp(kParBoards / moves, kParLeastWidth, kParMostWidth);
  }
  return Search(deal, stop, width);
}

TParResult ExhaustiveBest(const TParDeal& deal) {
  const TParResult par = *FindPar(deal);
  TParResult best = *Search(deal, nullptr, 0, par.score);
  best.boards += par.boards;
  return best;
}

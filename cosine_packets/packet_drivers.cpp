// The drivers of Orrimac and Unorrimac: every level of the table through
// the level pieces of packet_table.hpp, on one thread or several.
#include <algorithm>
#include <cstddef>

#include "common/arrays.hpp"
#include "common/threads.hpp"
#include "local_cosine.hpp"
#include "packet_table.hpp"

using std::ptrdiff_t;

namespace {

// The scratch of the drivers, in doubles from its start: the bell (n) |
// room for DCT-IV tables | synthesis on one thread: the inverse blocks of
// a level (n) | per thread, the blocks of packet_block_scratch (3n) |
// synthesis on several threads: the inverse blocks of up to kBatch levels
// (kBatch n). type4_tables keeps the tables of blocks up to
// kKeptType4TablesUpTo, so only a longer signal needs the room: on one
// thread for the level at hand (3n), on several for every level d <= depth
// at table_offset(d) (6n).
constexpr int kBatch = 8;
ptrdiff_t table_room(int n, int per_n) { return n > kKeptType4TablesUpTo ? ptrdiff_t{per_n} * n : 0; }
ptrdiff_t table_offset(int n, int d) { return ptrdiff_t{n} + 6 * (ptrdiff_t{n} - (ptrdiff_t{n} >> d)); }
ptrdiff_t blocks_offset(int n, int slot) { return ptrdiff_t{n} + table_room(n, 6) + slot * packet_block_scratch(n); }

// The levels of a table on several threads: levels[d], d <= depth, with
// its tables made by the thread of slot. Kept tables (type4_tables) are
// made once in a process, so where every level's are kept (n <= 2^18) the
// calling thread takes them all first (make_levels, which returns 0);
// otherwise make_levels returns depth + 1, the levels for a round of the
// threads to make, one each, the largest first.
void make_level(int n, int depth, int d, PacketLevel* levels, double* scratch, int slot)
{
    levels[d] = make_packet_level(n, depth, d, scratch + n / 2, scratch, scratch + table_offset(n, d),
                                  scratch + blocks_offset(n, slot));
}
int make_levels(int n, int depth, PacketLevel* levels, double* scratch)
{
    make_bell(bell_half_width(n, depth), scratch + n / 2, scratch);
    if (n > kKeptType4TablesUpTo) return depth + 1;
    for (int d = 0; d <= depth; ++d) make_level(n, depth, d, levels, scratch, 0);
    return 0;
}

// The units of work of levels d_hi .. d_lo (d_hi >= d_lo), level 0's
// single block first (its DCT-IV is the longest): a level's blocks in a few
// ranges, about 16 units per thread in all. unit(d, b0, b1) for each.
struct BlockRanges {
    int count = 0;
    int d[512], b0[512], b1[512];
    BlockRanges() = default;
    BlockRanges(int d_lo, int d_hi, int threads)
    {
        const int levels = d_hi - d_lo + 1;
        const int per_level = std::max(1, std::min(512 / levels, (16 * threads - 1) / levels));
        for (int e = d_lo; e <= d_hi; ++e) {
            const int B = 1 << e, ranges = std::min(B, per_level);
            for (int r = 0; r < ranges; ++r) {
                d[count] = e;
                b0[count] = static_cast<int>(static_cast<long long>(r) * B / ranges);
                b1[count] = static_cast<int>(static_cast<long long>(r + 1) * B / ranges);
                ++count;
            }
        }
    }
};

} // namespace

long long cosine_packet_analysis_scratch(int n, int threads)
{
    return threads > 1 ? blocks_offset(n, threads) : n + table_room(n, 3) + packet_block_scratch(n);
}

long long cosine_packet_synthesis_scratch(int n, int depth, int threads)
{
    return threads > 1 ? blocks_offset(n, threads) + std::min(depth + 1, kBatch) * ptrdiff_t{n}
                       : 2LL * n + table_room(n, 3) + packet_block_scratch(n);
}

void cosine_packet_analysis(const double* x, int n, int depth, double* T, double* scratch, int threads)
{
    if (depth < 0) return;
    const ptrdiff_t N = n;
    if (threads > 1) {
        // Round 0 makes the levels' tables where they are not kept; round 1
        // takes every level's blocks, the units claimed in turn.
        PacketLevel levels[32];
        const int made = make_levels(n, depth, levels, scratch);
        const BlockRanges units(0, depth, threads);
        threads::for_rounds(
            2, [&](int r) { return r == 0 ? made : units.count; }, threads, [&](int r, int slot, int u0, int u1) {
                for (int u = u0; u < u1; ++u) {
                    if (r == 0) {
                        make_level(n, depth, u, levels, scratch, slot);
                        continue;
                    }
                    const int d = units.d[u];
                    cosine_packet_analysis_blocks(x, levels[d], units.b0[u], units.b1[u], T + d * N,
                                                  scratch + blocks_offset(n, slot));
                }
            });
        return;
    }
    double* bm = scratch;
    double* bp = bm + N / 2;
    double* tables = scratch + N;
    double* blocks = tables + table_room(n, 3);
    make_bell(bell_half_width(n, depth), bp, bm);
    for (int d = depth; d >= 0; --d) {
        const PacketLevel level = make_packet_level(n, depth, d, bp, bm, tables, blocks);
        cosine_packet_analysis_blocks(x, level, 0, level.B, T + d * N, blocks);
    }
}

void cosine_packet_synthesis(const double* T, int n, int depth, double* x, double* scratch, int threads)
{
    const ptrdiff_t N = n;
    if (threads > 1) {
        // Round 0 makes the levels' tables where they are not kept; then,
        // kBatch levels at a time from level depth down, rounds 2i+1 and 2i+2:
        // batch i's inverse blocks, then x position range by position range,
        // each position taking those levels in turn, so that it sums them in
        // the order of one thread.
        PacketLevel levels[32];
        const int made = make_levels(n, depth, levels, scratch);
        double* y = scratch + blocks_offset(n, threads);
        const int batches = (depth + kBatch) / kBatch, ranges = 16 * threads;
        BlockRanges units[(32 + kBatch - 1) / kBatch];
        for (int i = 0; i < batches; ++i)
            units[i] = BlockRanges(std::max(0, depth - (i + 1) * kBatch + 1), depth - i * kBatch, threads);
        threads::for_rounds(
            1 + 2 * batches, [&](int r) { return r == 0 ? made : r % 2 ? units[r / 2].count : ranges; }, threads,
            [&](int r, int slot, int u0, int u1) {
                const int batch = (r - 1) / 2, hi = depth - batch * kBatch, lo = std::max(0, hi - kBatch + 1);
                if (r == 0) {
                    for (int d = u0; d < u1; ++d) make_level(n, depth, d, levels, scratch, slot);
                } else if (r % 2) {
                    for (int u = u0; u < u1; ++u) {
                        const int d = units[batch].d[u];
                        cosine_packet_synthesis_transforms(T + d * N, levels[d], units[batch].b0[u],
                                                           units[batch].b1[u], y + (d - lo) * N,
                                                           scratch + blocks_offset(n, slot));
                    }
                } else {
                    const ptrdiff_t j0 = u0 * N / ranges, j1 = u1 * N / ranges;
                    if (hi == depth) zero_doubles(x + j0, static_cast<int>(j1 - j0));
                    for (int d = hi; d >= lo; --d)
                        cosine_packet_synthesis_unfold(y + (d - lo) * N, levels[d], j0, j1, x);
                }
            });
        return;
    }
    double* bm = scratch;
    double* bp = scratch + N / 2;
    double* y = scratch + N;
    double* tables = y + N;
    double* blocks = tables + table_room(n, 3);
    make_bell(bell_half_width(n, depth), bp, bm);
    zero_doubles(x, n);
    for (int d = depth; d >= 0; --d) {
        const PacketLevel level = make_packet_level(n, depth, d, bp, bm, tables, blocks);
        cosine_packet_synthesis_transforms(T + d * N, level, 0, level.B, y, blocks);
        cosine_packet_synthesis_unfold(y, level, 0, N, x);
    }
}

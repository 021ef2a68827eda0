#include "invariant.hpp"

#include "common/arrays.hpp"
#include "simd/simd.hpp"
#include "common/threads.hpp"
#include "periodic.hpp"

void circular_shift_right(const double* x, int n, double* y)
{
    if (n < 1) return;
    y[0] = x[n - 1];
    for (int i = 1; i < n; ++i) y[i] = x[i - 1];
}

void circular_shift_left(const double* x, int n, double* y)
{
    if (n < 1) return;
    for (int i = 0; i < n - 1; ++i) y[i] = x[i + 1];
    y[n - 1] = x[0];
}

void halve_doubles(double* p, int n)
{
    for (int i = 0; i < n; ++i) p[i] = p[i] / 2;
}

void translation_invariant_analysis(const double* x, int n, int depth, const double* lowpass, const double* highpass,
                                    int taps, double* table, double* scratch, int threads)
{
    if (depth == 0) copy_doubles(x, table, n);
    // Each step reads the coarse blocks of the one before and writes the
    // new ones alternately into the scratch and column 0, so that the last
    // step lands in column 0; the delayed block is read in place. The 2b
    // shift paths of a step (block j unshifted, then delayed) go to the threads.
    // Step k (round k-1 of the threads) has b = 2^(k-1) blocks of c = n/b.
    const auto coarse_of = [&](int k) { return (depth - k) % 2 == 0 ? table : scratch; };
    threads::for_rounds(
        depth, [](int r) { return 2 << r; }, threads::worth(static_cast<double>(n) * taps, threads),
        [&](int r, int, int q0, int q1) {
            const int k = r + 1, c = n >> r, half = c / 2;
            const double* src = k == 1 ? x : coarse_of(k - 1);
            double* detail = table + static_cast<long long>(k) * n;
            double* coarse = coarse_of(k);
            for (int q = q0; q < q1; ++q) {
                const int at = q / 2 * c;
                if (q % 2 == 0)
                    analysis_step(src + at, c, lowpass, highpass, taps, coarse + at, detail + at);
                else
                    analysis_step_delayed(src + at, c, lowpass, highpass, taps, coarse + at + half, detail + at + half);
            }
        });
}

namespace {

// B[k] = (((p[k] + q[k+1]) + r[k]) + s[k+1]) / 2, k = 0 .. d-1, with q and s
// read circularly (advanced by one sample): the four rebuilt parts summed in
// that order and halved, several outputs at once.
struct average_branches {
    template <class V>
    SIMD_INLINE static void run(const double* p, const double* q, const double* r, const double* s, int d, double* B)
    {
        constexpr int W = simd::lanes<V>;
        int k = 0;
        for (; k + W < d; k += W) {
            const V sum = ((simd::load<V>(p + k) + simd::load<V>(q + k + 1)) + simd::load<V>(r + k)) +
                          simd::load<V>(s + k + 1);
            simd::store(B + k, V(sum / 2.0));
        }
        for (; k < d; ++k) {
            const int next = k + 1 == d ? 0 : k + 1;
            B[k] = (((p[k] + q[next]) + r[k]) + s[next]) / 2;
        }
    }
};

} // namespace

void translation_invariant_synthesis(const double* table, int n, int depth, const double* lowpass,
                                     const double* highpass, int taps, double* x, double* scratch, int threads)
{
    copy_doubles(table, x, n);
    // Step k = depth .. 1 (round depth-k of the threads) rebuilds b = 2^(k-1)
    // blocks of d = n/b. The b blocks of a step go to the threads, each with
    // 4d doubles of scratch: thread 0 at the front, thread p >= 1 at
    // 4n + 2n(p-1), which holds them where b >= 2 (d <= n/2). The one block
    // of step 1 is a round's only chunk, so whichever thread takes it takes
    // the front.
    threads::for_rounds(
        depth, [depth](int r) { return 1 << (depth - 1 - r); }, threads::worth(static_cast<double>(n) * taps, threads),
        [&](int r, int p, int i0, int i1) {
            const int k = depth - r, d = n >> (k - 1), e = d / 2;
            const double* detail = table + static_cast<long long>(k) * n;
            double* S0 = scratch + (p == 0 || k == 1 ? 0 : 4LL * n + 2LL * n * (p - 1));
            double* S1 = S0 + d;
            double* S2 = S1 + d;
            double* S3 = S2 + d;
            for (int i = i0; i < i1; ++i) {
                // The children of block i (its own d places of the output) are
                // read by the upsampling kernels before the block is written.
                upsample_lowpass_periodic(x + 2 * i * e, e, lowpass, taps, S0);
                upsample_lowpass_periodic(x + (2 * i + 1) * e, e, lowpass, taps, S1);
                upsample_highpass_periodic(detail + 2 * i * e, e, highpass, taps, S2);
                upsample_highpass_periodic(detail + (2 * i + 1) * e, e, highpass, taps, S3);
                simd::dispatch<average_branches>(static_cast<const double*>(S0), static_cast<const double*>(S1),
                                                 static_cast<const double*>(S2), static_cast<const double*>(S3), d,
                                                 x + i * d);
            }
        });
}

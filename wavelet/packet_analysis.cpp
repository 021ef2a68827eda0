/*
 * Builds a periodic wavelet packet table: column 0 is the signal, and column d+1 splits each block
 * of column d into lowpass and highpass halves. Levels run as ordered thread rounds because each
 * one reads the one before, while the blocks of one level are shared out among the threads.
 */
#include "common/arrays.hpp"
#include "common/threads.hpp"
#include "packets.hpp"
#include "periodic.hpp"

void packet_analysis(const double* x, int n, int depth, const double* lowpass, const double* highpass, int taps,
                     double* table, int threads)
{
    copy_doubles(x, table, n);
    // Level d + 1 (round d of the threads) splits the nb = 2^d blocks of
    // len = n/nb of level d.
    threads::for_rounds(
        depth, [](int d) { return 1 << d; }, threads::worth(static_cast<double>(n) * taps, threads),
        [&](int d, int, int b0, int b1) {
            const int len = n >> d, half = len / 2;
            const double* parent = table + static_cast<long long>(d) * n;
            double* children = table + static_cast<long long>(d + 1) * n;
            for (int b = b0; b < b1; ++b) {
                const long long at = static_cast<long long>(b) * len;
                // Odd blocks put the highpass half first: with b = 1 and len = 8, lowpass goes to
                // at+4 and highpass to at.
                const int flip = b % 2;
                analysis_step(parent + at, len, lowpass, highpass, taps, children + at + flip * half,
                              children + at + (1 - flip) * half);
            }
        });
}

#include "packets.hpp"

#include "common/arrays.hpp"
#include "common/threads.hpp"
#include "periodic.hpp"

void packet_synthesis(const double* table, int n, int depth, const double* lowpass, const double* highpass, int taps,
                      double* x, double* scratch, int threads)
{
    copy_doubles(table + static_cast<long long>(depth) * n, x, n);
    // Level d = depth-1 .. 0 (round depth-1-d of the threads) rebuilds its
    // nb = 2^d blocks of len = n/nb from their children in x. Thread 0's
    // scratch is 3 len doubles at the front, thread p >= 1's 3n/2 at
    // 3n + 3(n/2)(p-1), which holds them where nb >= 2; level 0's one block
    // is a round's only chunk, so whichever thread takes it takes the front.
    threads::for_rounds(
        depth, [depth](int r) { return 1 << (depth - 1 - r); }, threads::worth(static_cast<double>(n) * taps, threads),
        [&](int r, int p, int b0, int b1) {
            const int d = depth - 1 - r, len = n >> d, half = len / 2;
            const double* level = table + static_cast<long long>(d) * n;
            double* s0 = scratch + (p == 0 || d == 0 ? 0 : 3LL * n + 3LL * (n / 2) * (p - 1));
            double* s1 = s0 + len;
            double* s2 = s1 + len;
            for (int b = b0; b < b1; ++b) {
                const int flip = b % 2;
                double* children = x + static_cast<long long>(b) * len;
                copy_doubles(level + static_cast<long long>(b) * len, s0, len);
                upsample_lowpass_periodic(children + flip * half, half, lowpass, taps, s1);
                upsample_highpass_periodic(children + (1 - flip) * half, half, highpass, taps, s2);
                add_doubles(s1, s0, len);
                add_doubles(s2, s0, len);
                copy_doubles(s0, children, len);
            }
        });
}

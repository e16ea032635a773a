// Energy by frequency, from a plain radix-2 FFT: enough for a few seconds of sound in a test.
#include "tests/support/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{

constexpr int BLOCK = 4096; // samples a spectrum: 11 Hz a bin at 44.1 kHz
constexpr double PI = 3.14159265358979323846;

void Fft(std::vector<std::complex<double>> &a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; k++, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

} // namespace

double EnergyAboveDb(const std::vector<float> &mono, int rate, double hz)
{
    const size_t first = size_t(std::ceil(hz * BLOCK / rate)); // the first bin above the line
    double above = 0, all = 0;
    std::vector<std::complex<double>> a(BLOCK);
    for (size_t at = 0; at + BLOCK <= mono.size(); at += BLOCK / 2) {
        for (int i = 0; i < BLOCK; i++)
            a[i] = mono[at + i] * (0.5 - 0.5 * std::cos(2 * PI * i / BLOCK));
        Fft(a);
        for (size_t k = 1; k < BLOCK / 2; k++) {
            const double e = std::norm(a[k]);
            all += e;
            if (k >= first) above += e;
        }
    }
    return all > 0 ? 10 * std::log10(std::max(above, all * 1e-30) / all) : 0;
}

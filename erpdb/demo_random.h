#pragma once
// The demo's random numbers: SplitMix64, so the same seed gives the same database on every
// platform and library (unlike the distributions of <random>). Separate streams keep parts of
// the demo independent: the stock comes out the same whatever the size of the history.
#include <cmath>
#include <cstdint>

namespace erpdb {

class DemoRandom {
public:
    DemoRandom(std::uint64_t seed, std::uint64_t stream)
        : state_(seed * 0xD1342543DE82EF95ull + stream * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull)
    {
        next();
    }

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // In [0, 1).
    double real() { return double(next() >> 11) * 0x1.0p-53; }
    // In [0, n); 0 when n is 0.
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * real(); }
    bool chance(double p) { return real() < p; }
    double exponential(double mean) { return -mean * std::log1p(-real()); }

private:
    std::uint64_t state_;
};

} // namespace erpdb

#include "spread_frame.h"

#include <algorithm>
#include <cmath>

namespace {

struct axis_range {
    double low, high;       // of every sample
    double core_low, core_high;  // of all but the few at each end
};

axis_range range_of(std::vector<axis_sample>& samples, std::uint64_t few)
{
    axis_range r{samples[0].low, samples[0].high, 0, 0};
    for (const axis_sample& s : samples) {
        r.low = std::fmin(r.low, s.low);
        r.high = std::fmax(r.high, s.high);
    }
    std::sort(samples.begin(), samples.end(),
              [](const axis_sample& a, const axis_sample& b) { return a.low < b.low; });
    std::uint64_t seen = 0;
    for (const axis_sample& s : samples)
        if ((seen += s.weight) > few) {
            r.core_low = s.low;
            break;
        }
    std::sort(samples.begin(), samples.end(),
              [](const axis_sample& a, const axis_sample& b) { return a.high > b.high; });
    seen = 0;
    for (const axis_sample& s : samples)
        if ((seen += s.weight) > few) {
            r.core_high = s.high;
            break;
        }
    return r;
}

}  // namespace

frame_box spread_frame(std::vector<axis_sample>& xs, std::vector<axis_sample>& ys,
                       std::uint64_t points)
{
    if (xs.empty() || ys.empty())
        return {};
    std::uint64_t few = points < 10 ? 0 : std::max<std::uint64_t>(1, points / 200);
    axis_range x = range_of(xs, few), y = range_of(ys, few);
    frame_box all{x.low, y.low, x.high, y.high};
    double width = std::fmax(x.core_high - x.core_low, y.core_high - y.core_low);
    // The rest all in one place: nothing to tell near from far by.
    if (!(width > 0) || !std::isfinite(width))
        return all;
    // A part placed a little off the rest is the board's; a typed digit too many puts a
    // point many widths away.
    double reach = far_widths * width;
    frame_box box{x.core_low, y.core_low, x.core_high, y.core_high};
    for (const axis_sample& s : xs) {
        if (s.low >= x.core_low - reach)
            box.low_x = std::fmin(box.low_x, s.low);
        if (s.high <= x.core_high + reach)
            box.high_x = std::fmax(box.high_x, s.high);
    }
    for (const axis_sample& s : ys) {
        if (s.low >= y.core_low - reach)
            box.low_y = std::fmin(box.low_y, s.low);
        if (s.high <= y.core_high + reach)
            box.high_y = std::fmax(box.high_y, s.high);
    }
    return box;
}

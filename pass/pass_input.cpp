#include "pass_input.h"

#include <algorithm>

#include "platform.h"

namespace {

// Below this size one thread is quicker than starting more (measured: bench/RESULTS.md).
constexpr std::uint64_t parallel_threshold = std::uint64_t{4} << 20;
// Past eight, the one reader and the one writer are what limits a pass of one step, not
// the workers (bench/RESULTS.md), and each more thread holds chunks of its own. A job's
// steps do more work per byte read: the workers limit it, and more of them pay.
constexpr unsigned most_threads = 8;
constexpr unsigned more_threads_each_step = 2;
constexpr unsigned most_threads_of_all = 16;

}  // namespace

pass_plan plan_for(std::uint64_t size, std::size_t steps)
{
    pass_plan plan;
    if (size < parallel_threshold)
        return plan;
    std::size_t more = steps > 1 ? (steps - 1) * more_threads_each_step : 0;
    auto most = static_cast<unsigned>(std::min<std::size_t>(most_threads + more, most_threads_of_all));
    plan.threads = std::min(usable_cores(), most);
    // Under an address-space limit, only the threads that fit beside what one thread
    // needs: each takes its stack and the chunks in flight for it, a few MiB in all.
    // Memory that a thread's stack held stays mapped after it ends, so threads that
    // would not fit must not be tried first.
    constexpr std::uint64_t one_thread_needs = std::uint64_t{16} << 20;
    constexpr std::uint64_t each_thread_needs = std::uint64_t{4} << 20;
    std::uint64_t left = address_space_left();
    if (left != UINT64_MAX) {
        std::uint64_t fit = left > one_thread_needs ? (left - one_thread_needs) / each_thread_needs : 0;
        plan.threads = fit < 2 ? 1 : static_cast<unsigned>(std::min<std::uint64_t>(fit, plan.threads));
    }
    return plan;
}

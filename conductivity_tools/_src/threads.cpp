// Worker threads and the caller's wait (see threads.h).
#include "threads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kernels {
namespace {

// How often the waiting caller asks whether to stop (the binding: looks for a signal).
constexpr std::chrono::milliseconds poll_interval{10};

// The count of threads whose work is done, and a wake-up for the waiting caller.
class Finished {
public:
    void one_more() {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            ++count_;
        }
        changed_.notify_one();
    }
    // True once `expected` are done; otherwise waits up to one poll interval first.
    bool wait_for(std::size_t expected) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, poll_interval, [&] { return count_ >= expected; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t count_ = 0;
};

}  // namespace

bool run_on_threads(std::size_t count, const std::function<void(std::size_t)>& work, LoopControl& control,
                    const std::function<bool()>& stop_asked) {
    Finished finished;
    std::vector<std::thread> threads;
    threads.reserve(count);
    const auto join_all = [&threads] {
        for (std::thread& thread : threads) thread.join();
    };
    bool stopped = false;
    try {
        for (std::size_t k = 0; k < count; ++k) {
            threads.emplace_back([&work, &finished, k] {
                work(k);
                finished.one_more();
            });
        }
    } catch (...) {  // a thread could not be started: stop the others, then report it
        control.request_stop();
        join_all();
        throw;
    }
    while (!finished.wait_for(count)) {
        if (stop_asked()) {
            stopped = true;
            control.request_stop();
            break;
        }
    }
    // The workers never call stop_asked nor take the interpreter lock: joining with it held
    // cannot deadlock, and each stops within one check interval.
    join_all();
    return stopped;
}

}  // namespace kernels

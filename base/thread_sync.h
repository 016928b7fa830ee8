#pragma once

#include <mutex>

// The lock and the condition the threads of a pass meet on. On POSIX the standard ones. On
// Windows the system's slim lock and condition variable: the threads library's mutex and
// condition wait on kernel objects, a call into the system for every wait and wake (under
// Wine a round trip to its server, ten times the slim pair's).

#ifdef _WIN32

// A lock for std::unique_lock and std::lock_guard.
class thread_lock {
public:
    thread_lock() = default;
    thread_lock(const thread_lock&) = delete;
    thread_lock& operator=(const thread_lock&) = delete;

    void lock();
    void unlock();

private:
    friend class thread_signal;
    void* word_ = nullptr;  // the slim lock: all zero is one not held
};

// Waits under a thread_lock held, as std::condition_variable does under a std::mutex.
class thread_signal {
public:
    thread_signal() = default;
    thread_signal(const thread_signal&) = delete;
    thread_signal& operator=(const thread_signal&) = delete;

    void wait(std::unique_lock<thread_lock>& held);
    template <class Ready>
    void wait(std::unique_lock<thread_lock>& held, Ready ready)
    {
        while (!ready())
            wait(held);
    }
    void notify_one();
    void notify_all();

private:
    void* word_ = nullptr;  // the condition variable: all zero is one with no waiters
};

#else

#include <condition_variable>

using thread_lock = std::mutex;
using thread_signal = std::condition_variable;

#endif

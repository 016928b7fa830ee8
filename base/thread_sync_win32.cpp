#ifdef _WIN32

#include "thread_sync.h"

#include <windows.h>

// The slim lock and the condition variable are each one pointer, zero when new.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));

namespace {

PSRWLOCK slim(void*& word) { return reinterpret_cast<PSRWLOCK>(&word); }
PCONDITION_VARIABLE condition(void*& word) { return reinterpret_cast<PCONDITION_VARIABLE>(&word); }

}  // namespace

void thread_lock::lock() { AcquireSRWLockExclusive(slim(word_)); }

void thread_lock::unlock() { ReleaseSRWLockExclusive(slim(word_)); }

void thread_signal::wait(std::unique_lock<thread_lock>& held)
{
    // With no time limit it returns only when woken (or spuriously, as any condition may).
    SleepConditionVariableSRW(condition(word_), slim(held.mutex()->word_), INFINITE, 0);
}

void thread_signal::notify_one() { WakeConditionVariable(condition(word_)); }

void thread_signal::notify_all() { WakeAllConditionVariable(condition(word_)); }

#endif

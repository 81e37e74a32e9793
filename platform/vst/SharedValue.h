#pragma once
// A value that one thread writes and others read without a lock: a plug-in's
// current program, an engine's display results, a pending MIDI learn. Every
// access is a relaxed atomic load or store, which compiles to the plain move
// it stands for (the same bits, and nothing ever waits), and which the thread
// sanitizer knows for the deliberate sharing it is. One thread writes, so a
// compound assignment is a load and a store, not a read-modify-write.

#include <atomic>

template <typename T>
class SharedValue {
public:
    SharedValue() = default;
    SharedValue(T v) : value(v) {}
    SharedValue(const SharedValue&) = delete;
    SharedValue& operator=(const SharedValue&) = delete;

    operator T() const { return value.load(std::memory_order_relaxed); }
    SharedValue& operator=(T v) {
        value.store(v, std::memory_order_relaxed);
        return *this;
    }
    SharedValue& operator+=(T v) { return *this = static_cast<T>(*this) + v; }
    SharedValue& operator-=(T v) { return *this = static_cast<T>(*this) - v; }
    SharedValue& operator*=(T v) { return *this = static_cast<T>(*this) * v; }

private:
    static_assert(std::atomic<T>::is_always_lock_free, "a shared value is a plain machine word");
    std::atomic<T> value{};
};

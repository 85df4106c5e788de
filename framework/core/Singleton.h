// Base of the process-wide plain objects (the game's records, the level controller...): the one T is
// made on the first read of Instance, exactly once even when threads race, and lives for the process.
// It is not a scene object; see MonoSingleton for those.
#pragma once
#include <atomic>
#include <mutex>

template <class T> class Singleton {
public:
    // A constructor that throws leaves no instance; the next read tries again.
    static T& Instance() {
        T* p = _instance.load(std::memory_order_acquire);
        if (p) return *p;
        std::lock_guard lock(_synclock);
        p = _instance.load(std::memory_order_relaxed);
        if (!p) {
            p = new T();
            _instance.store(p, std::memory_order_release);
        }
        return *p;
    }
    static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }
    // Drops the instance so the next read makes a fresh one. Tests only: nothing else releases singletons.
    static void DestroyInstance() {
        std::lock_guard lock(_synclock);
        delete _instance.exchange(nullptr);
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline std::mutex _synclock;
    static inline std::atomic<T*> _instance{nullptr};
};

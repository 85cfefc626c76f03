// Memory mapped from the system for the large parts of a run: arrays of
// plain values that grow without copying (their pages are moved, not
// copied, when they grow, so a growing store never holds two copies of
// itself), and blocks that are given back whole when freed, so that what
// a run no longer needs leaves its resident memory at once.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

// New zeroed memory of bytes; with populate its pages are made at once,
// cheaper than one fault for each page, for memory that will all be
// written. Ends the run on no memory, as a failed allocation does.
void* map_bytes(std::size_t bytes, bool populate);

// Moves old (of old_bytes, from map_bytes or grow_mapping) to hold
// new_bytes; the bytes kept keep their values, the new ones are zero.
// Ends the run on no memory.
void* grow_mapping(void* old, std::size_t old_bytes, std::size_t new_bytes);

// Ends the run for memory that ran out, through the handler of a failed
// operator new (std::set_new_handler), which a program sets to say so and
// end with its status; with none set, aborts.
[[noreturn]] void memory_ran_out();

// Gives back what map_bytes or grow_mapping gave (null with 0 bytes: nothing).
void unmap_bytes(void* mapped, std::size_t bytes);

template <typename T>
struct GrownArray {
    static_assert(std::is_trivially_copyable_v<T>);
    T* items = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;

    T& operator[](std::size_t i)
    {
        assert(i < count);
        return items[i];
    }
    const T& operator[](std::size_t i) const
    {
        assert(i < count);
        return items[i];
    }
};

// Appends an item to array, as the memory holds it (zero: never written
// before); returns its index, for the caller to set its fields one by one,
// which, unlike an item made aside and copied, waits for no store.
template <typename T>
std::size_t push_new_item(GrownArray<T>& array)
{
    if (array.count == array.capacity) {
        std::size_t capacity = array.capacity == 0 ? 4096 : array.capacity * 2;
        array.items = static_cast<T*>(array.items == nullptr
                                          ? map_bytes(capacity * sizeof(T), false)
                                          : grow_mapping(array.items, array.capacity * sizeof(T), capacity * sizeof(T)));
        array.capacity = capacity;
    }
    return array.count++;
}

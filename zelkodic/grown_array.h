// An array of plain values that grows without copying: its pages are
// mapped from the system and moved, not copied, when it grows, so that a
// growing store never holds two copies of itself.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

// Maps (old null) or remaps old, of old_bytes, to hold new_bytes; the
// bytes kept keep their values, the new ones are zero. Ends the run on
// no memory, as a failed allocation does.
void* grow_mapping(void* old, std::size_t old_bytes, std::size_t new_bytes);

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

// Appends value to array; returns its index.
template <typename T>
std::size_t push_item(GrownArray<T>& array, const T& value)
{
    if (array.count == array.capacity) {
        std::size_t capacity = array.capacity == 0 ? 4096 : array.capacity * 2;
        array.items = static_cast<T*>(grow_mapping(array.items, array.capacity * sizeof(T), capacity * sizeof(T)));
        array.capacity = capacity;
    }
    array.items[array.count] = value;
    return array.count++;
}

// fuzz input layout: 1
// A keymap file through the decoder that kmpdump and the library use: it
// either refuses the bytes with a status and a message or gives records
// that hold together.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zelko/zelko.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    zelko_keymap* keymap = nullptr;
    zelko_error error{};
    if (zelko_keymap_read_buffer(bytes, size, "fuzz.kmp", &keymap, &error) != ZELKO_OK) {
        assert(keymap == nullptr && error.status == ZELKO_DAMAGED_KEYMAP);
        assert(std::strncmp(error.message, "fuzz.kmp: ", 10) == 0 && std::strlen(error.message) > 10);
        return 0;
    }
    int count = zelko_keymap_record_count(keymap);
    assert(count >= 0 && count <= ZELKO_KEY_COUNT);
    int defined = 0;
    for (int key = 0; key < ZELKO_KEY_COUNT; ++key) {
        std::size_t size_of_word = 0;
        if (!zelko_keymap_word(keymap, key, 0, &size_of_word))
            continue;
        defined += 1;
        for (int w = 0; w < ZELKO_WORDS_PER_KEY; ++w) {
            assert(zelko_keymap_word(keymap, key, w, &size_of_word) != nullptr);
            assert(size_of_word <= ZELKO_KEY_WORD_MAX);
        }
    }
    for (int r = 0; r < count; ++r)
        assert(zelko_keymap_record_offset(keymap, r) < size && zelko_keymap_record_key(keymap, r) >= 0);
    assert(defined == count);
    zelko_keymap_close(keymap);
    return 0;
}

// A keymap file through the decoder that kmpdump and the library use: it
// either refuses the bytes with a message or gives records that hold
// together.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zelko/keymap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static zelko::Keymap keymap;
    keymap = zelko::Keymap{};
    zelko::Error error;
    if (!zelko::decode_keymap(bytes, size, keymap, error)) {
        assert(std::strlen(error.text) > 0);
        return 0;
    }
    assert(keymap.count >= 0 && keymap.count <= zelko::KEY_COUNT);
    int defined = 0;
    for (int key = 0; key < zelko::KEY_COUNT; ++key) {
        const zelko::KeyRecord* record = zelko::key_record(keymap, key);
        if (!record)
            continue;
        defined += 1;
        assert(record->key == key && record->offset < size);
        for (const zelko::KeyWord& word : record->words)
            assert(word.length <= zelko::KEY_WORD_MAX);
    }
    assert(defined == keymap.count);
    return 0;
}

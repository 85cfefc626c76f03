// The keymap: read and decoded, trusting none of its bytes.
#include "zelko/keymap.h"

#include <cassert>
#include <cstring>
#include <string_view>
#include <unistd.h>

#include "failure.h"
#include "key_table.h"
#include "keymap_format.h"
#include "small_file.h"

namespace zelko {

static_assert(std::string_view(KEYMAP_FILE_NAME) == ::KEYMAP_FILE_NAME);

static_assert(KEY_COUNT == ::KEY_COUNT && WORDS_PER_KEY == ::WORDS_PER_KEY && KEY_WORD_MAX == WORD_MAX_BYTES &&
              KEYMAP_SIZE_MAX == KEYMAP_MAX);

// The file ends inside record (counted from 0) of the count records announced.
static bool cut_off(Error& error, std::size_t size, int record, int count)
{
    return fail(error, "the file ends at offset %zu, inside key record %d (the count byte announces %d)", size,
                record + 1, count);
}

// The row of KEY_TABLE with this class and slot, or -1.
static int key_of(unsigned key_class, unsigned slot)
{
    for (int k = 0; k < KEY_COUNT; ++k)
        if (KEY_TABLE[k].key_class == key_class && KEY_TABLE[k].slot == slot)
            return k;
    return -1;
}

// True when some key of the table has this class: a slot out of range is
// told from a class out of range.
static bool class_exists(unsigned key_class)
{
    for (const KeyDef& key : KEY_TABLE)
        if (key.key_class == key_class)
            return true;
    return false;
}

bool decode_keymap(const unsigned char* bytes, std::size_t size, Keymap& keymap, Error& error)
{
    for (int& record : keymap.record_of)
        record = -1;
    keymap.count = 0;
    if (size == 0)
        return fail(error, "the file is empty: it has no count byte");
    keymap.g_flag = (bytes[0] & G_FLAG) != 0;
    int count = bytes[0] & KEY_COUNT_MASK;
    if (count > KEY_COUNT)
        return fail(error, "the count byte 0x%02X announces %d key records, more than the %d keys",
                    unsigned{bytes[0]}, count, KEY_COUNT);

    std::size_t at = 1;
    for (int r = 0; r < count; ++r) {
        KeyRecord& record = keymap.records[r];
        record.offset = at;
        if (at == size)
            return fail(error, "the count byte announces %d key %s, but the file ends after %d, at offset %zu", count,
                        count == 1 ? "record" : "records", r, size);
        if (size - at < 2)
            return cut_off(error, size, r, count);
        unsigned key_class = bytes[at + KEY_CLASS_AT];
        unsigned slot = bytes[at + KEY_SLOT_AT];
        record.key = key_of(key_class, slot);
        if (record.key < 0 && !class_exists(key_class))
            return fail(error, "key record %d has key class %u at offset %zu; it must be 0 or 1", r + 1, key_class, at);
        if (record.key < 0)
            return fail(error, "key record %d has slot %u at offset %zu; it must be 0 to 14", r + 1, slot, at + 1);
        const char* name = KEY_TABLE[record.key].name;
        if (keymap.record_of[record.key] >= 0)
            return fail(error, "key record %d at offset %zu is a second record of key %s", r + 1, at, name);
        at += KEY_WORDS_AT;

        for (int w = 0; w < WORDS_PER_KEY; ++w) {
            KeyWord& word = record.words[w];
            if (at == size)
                return cut_off(error, size, r, count);
            if (bytes[at] > KEY_WORD_MAX)
                return fail(error, "word %d of key %s has length %u at offset %zu; a word has at most %zu bytes",
                            w + 1, name, unsigned{bytes[at]}, at, KEY_WORD_MAX);
            word.length = bytes[at++];
            if (size - at < word.length)
                return cut_off(error, size, r, count);
            std::memcpy(word.bytes, bytes + at, word.length);
            at += word.length;
        }
        keymap.record_of[record.key] = r;
        keymap.count = r + 1;
    }
    if (at < size)
        return fail(error, "%zu %s at offset %zu %s the key records (the count byte announces %d)", size - at,
                    size - at == 1 ? "byte" : "bytes", at, size - at == 1 ? "follows" : "follow", count);
    return true;
}

bool read_keymap(int fd, Keymap& keymap, Error& error)
{
    unsigned char bytes[KEYMAP_SIZE_MAX];
    std::size_t size = 0;
    switch (read_small(fd, bytes, sizeof bytes, size, error)) {
    case SmallRead::Failed:
        return false;
    case SmallRead::TooLarge:
        return fail(error, "is longer than %zu bytes, the largest a keymap can be", KEYMAP_SIZE_MAX);
    case SmallRead::Whole:
        break;
    }
    return decode_keymap(bytes, size, keymap, error);
}

bool open_keymap(const char* path, Keymap& keymap, Error& error)
{
    int fd = -1;
    if (!open_input(path, fd, error))
        return false;
    bool ok = read_keymap(fd, keymap, error);
    close(fd);
    return ok;
}

const char* key_name(int key)
{
    assert(key >= 0 && key < KEY_COUNT);
    return KEY_TABLE[key].name;
}

int key_named(const char* name)
{
    return std::strlen(name) == 3 ? find_key(name) : -1;
}

const KeyRecord* key_record(const Keymap& keymap, int key)
{
    assert(key >= 0 && key < KEY_COUNT);
    int record = keymap.record_of[key];
    return record >= 0 ? &keymap.records[record] : nullptr;
}

}  // namespace zelko

// The keymap: read and decoded, trusting none of its bytes.
#include "keymap_read.h"

#include <cassert>
#include <cstring>
#include <new>
#include <string_view>
#include <unistd.h>

#include "failure.h"
#include "key_table.h"
#include "small_file.h"
#include "translated.h"

// Decodes a keymap: a count byte with the G flag in it, then one record per key, made of a class,
// a slot and five words that each follow their length byte. A path is opened and read into a fixed
// buffer, a descriptor joins at the reading, and a buffer goes straight to decode_keymap. Decoding
// fills the records in file order and record_of, which leads from a key to its record;
// zelko_keymap_word goes through the latter, the record accessors through the former. A keymap
// that fails to decode is freed, so callers receive complete ones.
static_assert(std::string_view(ZELKO_KEYMAP_FILE_NAME) == KEYMAP_FILE_NAME);
// The largest size follows from the other limits: a record takes at most 2 + 5 * (1 + 4) = 27
// bytes, and 1 + 30 * 27 = 811.
static_assert(ZELKO_KEY_COUNT == KEY_COUNT && ZELKO_WORDS_PER_KEY == WORDS_PER_KEY &&
              ZELKO_KEY_WORD_MAX == WORD_MAX_BYTES && ZELKO_KEYMAP_SIZE_MAX == KEYMAP_MAX);

namespace zelko {

// The file ends inside record (counted from 0) of the count records announced.
static zelko_status cut_off(zelko_error* error, const char* name, std::size_t size, int record, int count)
{
    // Records are counted from 0 in the code and from 1 in messages. The size is also the offset
    // at which the file ends.
    return fail(error, ZELKO_DAMAGED_KEYMAP,
                "%s: the file ends at offset %zu, inside key record %d (the count byte announces %d)", name, size,
                record + 1, count);
}

// The row of KEY_TABLE with this class and slot, or -1.
static int key_of(unsigned key_class, unsigned slot)
{
    // The result is an index into KEY_TABLE, which is also the key number of the C interface.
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

// Throughout the decoding, at stays at or below size. The tests therefore compare size - at, which
// cannot wrap below zero, with the bytes still needed, and they come before the bytes are read.
zelko_status decode_keymap(const unsigned char* bytes, std::size_t size, const char* name, zelko_keymap& keymap,
                           zelko_error* error)
{
    constexpr zelko_status DAMAGED = ZELKO_DAMAGED_KEYMAP;
    // The value -1 means that the keymap does not define the key. It has to be set before
    // decoding, as the test for a second record relies on it.
    for (int& record : keymap.record_of)
        record = -1;
    keymap.count = 0;
    if (size == 0)
        return fail(error, DAMAGED, "%s: the file is empty: it has no count byte", name);
    keymap.g_flag = (bytes[0] & G_FLAG) != 0;
    int count = bytes[0] & KEY_COUNT_MASK;
    // This bounds r in the loop below, and so the index into the records.
    if (count > KEY_COUNT)
        return fail(error, DAMAGED, "%s: the count byte 0x%02X announces %d key records, more than the %d keys", name,
                    unsigned{bytes[0]}, count, KEY_COUNT);

    std::size_t at = 1;
    for (int r = 0; r < count; ++r) {
        KeyRecord& record = keymap.records[r];
        record.offset = at;
        // A file that ends exactly between two records is told apart from one that ends inside a
        // record, which cut_off reports.
        if (at == size)
            return fail(error, DAMAGED,
                        P_("%s: the count byte announces %d key record, but the file ends after %d, at offset %zu",
                           "%s: the count byte announces %d key records, but the file ends after %d, at offset %zu",
                           count),
                        name, count, r, size);
        // At least one byte is left here, so this catches a class without its slot.
        if (size - at < 2)
            return cut_off(error, name, size, r, count);
        unsigned key_class = bytes[at + KEY_CLASS_AT];
        unsigned slot = bytes[at + KEY_SLOT_AT];
        record.key = key_of(key_class, slot);
        // The class is judged first: the range given for a slot makes sense only once the class is
        // known to exist.
        if (record.key < 0 && !class_exists(key_class))
            return fail(error, DAMAGED, "%s: key record %d has key class %u at offset %zu; it must be 0 or 1", name,
                        r + 1, key_class, at);
        if (record.key < 0)
            return fail(error, DAMAGED, "%s: key record %d has slot %u at offset %zu; it must be 0 to 14", name, r + 1,
                        slot, at + 1);
        const char* key = KEY_TABLE[record.key].name;
        // A key may have one record at most; otherwise record_of could lead to just one of the
        // two.
        if (keymap.record_of[record.key] >= 0)
            return fail(error, DAMAGED, "%s: key record %d at offset %zu is a second record of key %s", name, r + 1, at,
                        key);
        at += KEY_WORDS_AT;

        for (int w = 0; w < WORDS_PER_KEY; ++w) {
            KeyWord& word = record.words[w];
            // Here the length byte itself is missing; the later test is for a word whose bytes run
            // out.
            if (at == size)
                return cut_off(error, name, size, r, count);
            // The length is tested before the copy because it decides how much is written into the
            // word. Zero passes and gives an empty word.
            if (bytes[at] > WORD_MAX_BYTES)
                return fail(error, DAMAGED, "%s: word %d of key %s has length %u at offset %zu; a word has at most %zu bytes",
                            name, w + 1, key, unsigned{bytes[at]}, at, WORD_MAX_BYTES);
            word.length = bytes[at++];
            // With size 10, at 8 and a length of 3, two bytes are left and the record is cut off.
            if (size - at < word.length)
                return cut_off(error, name, size, r, count);
            std::memcpy(word.bytes, bytes + at, word.length);
            at += word.length;
        }
        // Set after the fifth word, so that record_of and count cover whole records only.
        keymap.record_of[record.key] = r;
        keymap.count = r + 1;
    }
    // The records must use up the file exactly. With a count of 0, the count byte is the whole
    // file.
    if (at < size)
        return fail(error, DAMAGED,
                    P_("%s: %zu byte at offset %zu follows the key records (the count byte announces %d)",
                       "%s: %zu bytes at offset %zu follow the key records (the count byte announces %d)", size - at),
                    name, size - at, at, count);
    return ZELKO_OK;
}

// Reads a keymap from fd, at most KEYMAP_MAX bytes and one more to tell a
// larger file, and decodes it.
static zelko_status read_keymap(int fd, const char* name, zelko_keymap& keymap, zelko_error* error)
{
    unsigned char bytes[KEYMAP_MAX];
    std::size_t size = 0;
    switch (read_small(fd, name, bytes, sizeof bytes, size, error)) {
    case SmallRead::Failed:
        return ZELKO_CANNOT_READ;
    case SmallRead::TooLarge:
        // The buffer holds the largest valid keymap, so a file that does not fit is refused
        // without being decoded.
        return fail(error, ZELKO_DAMAGED_KEYMAP, "%s: is longer than %zu bytes, the largest a keymap can be", name,
                    KEYMAP_MAX);
    case SmallRead::Whole:
        break;
    }
    return decode_keymap(bytes, size, name, keymap, error);
}

}  // namespace zelko

namespace {

// A new keymap, or null with ZELKO_OUT_OF_MEMORY.
zelko_keymap* new_keymap(zelko_error* error)
{
    // As this runs beneath the C interface, running out of memory must show as null, not as an
    // exception.
    zelko_keymap* keymap = new (std::nothrow) zelko_keymap;
    if (!keymap)
        zelko::fail(error, ZELKO_OUT_OF_MEMORY, "out of memory for a keymap");
    return keymap;
}

// Hands keymap out through out on success, frees it on failure.
zelko_status handed_out(zelko_status status, zelko_keymap* keymap, zelko_keymap** out)
{
    // Ownership passes to the caller on success; on failure the out pointer keeps the null set by
    // the C function.
    if (status == ZELKO_OK)
        *out = keymap;
    else
        delete keymap;
    return status;
}

}  // namespace

extern "C" {

zelko_status zelko_keymap_open(const char* path, zelko_keymap** out, zelko_error* error)
{
    if (!path || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_keymap_open: a null argument");
    *out = nullptr;
    int fd = -1;
    // The file is opened before the keymap is allocated, so a path that cannot be opened leaves
    // nothing to free.
    zelko_status status = zelko::open_input(path, fd, error);
    if (status != ZELKO_OK)
        return status;
    zelko_keymap* keymap = new_keymap(error);
    status = keymap ? handed_out(zelko::read_keymap(fd, path, *keymap, error), keymap, out) : ZELKO_OUT_OF_MEMORY;
    // Runs whether or not the allocation and the decoding succeeded. zelko_keymap_read_fd has no
    // such close: there the descriptor belongs to the caller.
    close(fd);
    return status;
}

zelko_status zelko_keymap_read_fd(int fd, const char* name, zelko_keymap** out, zelko_error* error)
{
    if (!name || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_keymap_read_fd: a null argument");
    *out = nullptr;
    zelko_keymap* keymap = new_keymap(error);
    return keymap ? handed_out(zelko::read_keymap(fd, name, *keymap, error), keymap, out) : ZELKO_OUT_OF_MEMORY;
}

zelko_status zelko_keymap_read_buffer(const void* bytes, size_t size, const char* name, zelko_keymap** out,
                                      zelko_error* error)
{
    // Null bytes with size 0 are let through, and decode_keymap reports them as an empty file.
    if ((!bytes && size > 0) || !name || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_keymap_read_buffer: a null argument");
    *out = nullptr;
    zelko_keymap* keymap = new_keymap(error);
    return keymap ? handed_out(zelko::decode_keymap(static_cast<const unsigned char*>(bytes), size, name, *keymap, error),
                               keymap, out)
                  : ZELKO_OUT_OF_MEMORY;
}

void zelko_keymap_close(zelko_keymap* keymap)
{
    delete keymap;
}

int zelko_keymap_g_flag(const zelko_keymap* keymap)
{
    return keymap && keymap->g_flag;
}

int zelko_keymap_record_count(const zelko_keymap* keymap)
{
    return keymap ? keymap->count : 0;
}

int zelko_keymap_record_key(const zelko_keymap* keymap, int record)
{
    // Failure is -1 because 0 is a valid key.
    return keymap && record >= 0 && record < keymap->count ? keymap->records[record].key : -1;
}

size_t zelko_keymap_record_offset(const zelko_keymap* keymap, int record)
{
    // 0 cannot be mistaken for a real offset: the count byte is there, and the first record starts
    // at 1.
    return keymap && record >= 0 && record < keymap->count ? keymap->records[record].offset : 0;
}

const char* zelko_keymap_word(const zelko_keymap* keymap, int key, int word, size_t* size)
{
    if (size)
        *size = 0;
    // The range of key is tested before record_of is indexed with it.
    if (!keymap || key < 0 || key >= KEY_COUNT || word < 0 || word >= WORDS_PER_KEY || keymap->record_of[key] < 0)
        return nullptr;
    const KeyWord& found = keymap->records[keymap->record_of[key]].words[word];
    if (size)
        *size = found.length;
    // Points into the keymap, so it is valid until the keymap is closed. An empty word gives a
    // pointer that is not null and size 0, which sets it apart from an undefined key.
    return reinterpret_cast<const char*>(found.bytes);
}

const char* zelko_key_name(int key)
{
    return key >= 0 && key < KEY_COUNT ? KEY_TABLE[key].name : nullptr;
}

int zelko_key_named(const char* name)
{
    // Names such as "K03" have three characters, so strings of another length are turned away
    // before the search.
    return name && std::strlen(name) == 3 ? find_key(name) : -1;
}

}  // extern "C"

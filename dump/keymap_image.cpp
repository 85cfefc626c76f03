/*
 * Parses a keymap front to back with one offset, at, which moves over the count byte and then over
 * the class, slot and length-prefixed words of each record. Decoding stops at the first problem
 * and leaves keymap partly filled, so its contents count only after a true result. key_of turns
 * class and slot into a row of KEY_TABLE; class_exists only helps to choose the message when no
 * row matches.
 */
#include "keymap_image.h"

#include "problem.h"

namespace {

// The file ends inside record (counted from 0) of the count records announced.
bool cut_off(Problem problem, std::size_t size, int record, int count)
{
    return refuse(problem, "the file ends at offset %zu, inside key record %d (the count byte announces %d)", size,
                  record + 1, count);
}

// The row of KEY_TABLE with this class and slot, or -1.
int key_of(unsigned key_class, unsigned slot)
{
    for (int k = 0; k < KEY_COUNT; ++k)
        if (KEY_TABLE[k].key_class == key_class && KEY_TABLE[k].slot == slot)
            return k;
    return -1;
}

bool class_exists(unsigned key_class)
{
    for (const KeyDef& key : KEY_TABLE)
        if (key.key_class == key_class)
            return true;
    return false;
}

}  // namespace

bool decode_keymap(const unsigned char* bytes, std::size_t size, Keymap& keymap, char* error,
                   std::size_t error_size)
{
    Problem problem{error, error_size};
    if (size == 0)
        return refuse(problem, "the file is empty: it has no count byte");
    keymap.g_flag = (bytes[0] & G_FLAG) != 0;
    keymap.count = bytes[0] & KEY_COUNT_MASK;
    // records has KEY_COUNT elements, so a larger count would make the loop below write past them.
    if (keymap.count > KEY_COUNT)
        return refuse(problem, "the count byte 0x%02X announces %d key records, more than the %d keys",
                      unsigned{bytes[0]}, keymap.count, KEY_COUNT);

    // at must never pass size: the tests below subtract it from size, and the unsigned result
    // would wrap.
    std::size_t at = 1;
    for (int r = 0; r < keymap.count; ++r) {
        KeyRecord& record = keymap.records[r];
        record.offset = at;
        // An end exactly between two records gets its own message; r is then the number of
        // complete records.
        if (at == size)
            return refuse(problem, "the count byte announces %d key %s, but the file ends after %d, at offset %zu",
                          keymap.count, keymap.count == 1 ? "record" : "records", r, size);
        if (size - at < 2)
            return cut_off(problem, size, r, keymap.count);
        unsigned key_class = bytes[at + KEY_CLASS_AT];
        unsigned slot = bytes[at + KEY_SLOT_AT];
        record.key = key_of(key_class, slot);
        if (record.key < 0 && !class_exists(key_class))
            return refuse(problem, "key record %d has key class %u at offset %zu; it must be 0 or 1", r + 1,
                          key_class, at);
        if (record.key < 0)
            return refuse(problem, "key record %d has slot %u at offset %zu; it must be 0 to 14", r + 1, slot,
                          at + 1);
        // key is not -1 from here on, so it can index KEY_TABLE.
        const char* name = KEY_TABLE[record.key].name;
        for (int earlier = 0; earlier < r; ++earlier)
            if (keymap.records[earlier].key == record.key)
                return refuse(problem, "key record %d at offset %zu is a second record of key %s", r + 1, at,
                              name);
        at += KEY_WORDS_AT;

        for (int w = 0; w < WORDS_PER_KEY; ++w) {
            KeyWord& word = record.words[w];
            if (at == size)
                return cut_off(problem, size, r, keymap.count);
            // Tested before the copy, because word.bytes has room for WORD_MAX_BYTES only.
            if (bytes[at] > WORD_MAX_BYTES)
                return refuse(problem, "word %d of key %s has length %u at offset %zu; a word has at most %zu bytes",
                              w + 1, name, unsigned{bytes[at]}, at, WORD_MAX_BYTES);
            word.length = bytes[at++];
            // With a length byte of 2 at offset 3 and size 5, at is now 4 and one byte is left, so
            // the record is cut off. A length of 0 passes and copies nothing.
            if (size - at < word.length)
                return cut_off(problem, size, r, keymap.count);
            for (std::size_t i = 0; i < word.length; ++i)
                word.bytes[i] = bytes[at + i];
            at += word.length;
        }
    }
    if (at < size)
        return refuse(problem, "%zu %s at offset %zu %s the key records (the count byte announces %d)", size - at,
                      size - at == 1 ? "byte" : "bytes", at, size - at == 1 ? "follows" : "follow", keymap.count);
    return true;
}

/*
 * Walks Shift-JIS text one character at a time for pairs with no character, to the end for a count
 * or just to the first; the public search goes through the chosen kernel instead.
 */
#include "sjis_pairs.h"

#include "kernels.h"

namespace {

// The walk of both: every pair is looked at, one byte or two at a time.
template <bool ALL>
PairsFound walk_pairs(const char* text, std::size_t count)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    PairsFound found;
    std::size_t i = 0;
    // Written as i + 1 so that a count of 0 cannot wrap.
    while (i + 1 < count) {
        unsigned char lead = bytes[i];
        if (!is_lead_byte(lead) || !is_trail_byte(bytes[i + 1])) {
            // One byte only: the next byte may itself be a lead.
            i += 1;
            continue;
        }
        if (pair_names_no_character(lead, bytes[i + 1])) {
            if (found.count++ == 0)
                found.first = static_cast<long>(i);
            if (!ALL)
                break;
        }
        i += 2;
    }
    return found;
}

}  // namespace

PairsFound find_no_character_pairs(const char* bytes, std::size_t count)
{
    return walk_pairs<true>(bytes, count);
}

long first_no_character_pair_reference(const char* bytes, std::size_t count)
{
    return walk_pairs<false>(bytes, count).first;
}

long first_no_character_pair(const char* bytes, std::size_t count)
{
    return chosen_kernel_set().first_no_character_pair(bytes, count);
}

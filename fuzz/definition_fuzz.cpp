// fuzz input layout: 1
// A keymap definition through the definition pass and the keymap builder,
// as padgen takes it; the image must stay within its bounds and
// decode as the format says.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "definition_pass.h"
#include "keymap_builder.h"
#include "keymap_format.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static EntryReader reader;
    static KeymapBuilder builder;
    builder = KeymapBuilder{};
    MemoryFile file = memory_file(bytes, size);
    if (!open_entry_file(reader, file.path))
        return 0;

    for (bool accepted = true; accepted;) {
        DefinitionStep step = definition_step(reader);
        accepted = step.kind == DefinitionStep::Kind::Line && step.judged.kind != DefinitionLine::Kind::Refused &&
                   add_definition_line(builder, step.judged).kind == DefinitionProblem::Kind::None;
    }
    close_entry_file(reader);
    close_memory_file(file);

    std::size_t keymap_size = finish_keymap(builder);
    assert(keymap_size >= 1 && keymap_size <= KEYMAP_MAX);
    // Walk the records back: each is where the format puts it.
    std::size_t at = 1;
    for (long record = 0; record < builder.key_lines; ++record) {
        assert(builder.image[at + KEY_CLASS_AT] <= 1 && builder.image[at + KEY_SLOT_AT] <= 14);
        at += KEY_WORDS_AT;
        for (int word = 0; word < WORDS_PER_KEY; ++word) {
            assert(builder.image[at] <= WORD_MAX_BYTES);
            at += 1 + builder.image[at];
        }
    }
    assert(at == keymap_size);
    return 0;
}

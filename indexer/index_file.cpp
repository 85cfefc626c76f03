#include "index_file.h"

static void put_16(unsigned char* out, std::int64_t value)
{
    out[0] = static_cast<unsigned char>(value & 0xFF);
    out[1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}

void encode_record(const RowRecord& record, unsigned char out[INDEX_RECORD_SIZE])
{
    put_16(out + 0, record.SS);  // start block
    put_16(out + 2, record.EB);  // end block
    put_16(out + 4, record.SN);  // EB - SS
    put_16(out + 6, record.RB);  // end offset % 4096
}

ReplaceResult write_index(const RowRecord records[ROW_COUNT])
{
    unsigned char bytes[INDEX_FILE_SIZE];
    for (int row = 0; row < ROW_COUNT; ++row)
        encode_record(records[row], bytes + row * INDEX_RECORD_SIZE);
    return replace_file(INDEX_FILE_NAME, bytes, sizeof bytes);
}

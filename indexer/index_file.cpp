/*
 * Packs the row records side by side into one buffer, in row order, and gives it whole to
 * replace_file. LMB is not stored.
 */
#include "index_file.h"

void encode_record(const RowRecord& record, unsigned char out[INDEX_RECORD_SIZE])
{
    put_index_field(out, INDEX_SS_AT, record.SS);
    put_index_field(out, INDEX_EB_AT, record.EB);
    put_index_field(out, INDEX_SN_AT, record.SN);
    put_index_field(out, INDEX_RB_AT, record.RB);
}

ReplaceResult write_index(const RowRecord records[ROW_COUNT])
{
    unsigned char bytes[INDEX_FILE_SIZE];
    for (int row = 0; row < ROW_COUNT; ++row)
        encode_record(records[row], bytes + row * INDEX_RECORD_SIZE);
    return replace_file(INDEX_FILE_NAME, bytes, sizeof bytes);
}

// Reads a replay file line by line. A line ends at CR LF, a lone CR or a lone LF; the
// last line may lack its end. The file is open exactly as long as the reader lives.
//
// Input is bounded: a regular file is read up to the size it had when it was opened (a
// file that grows meanwhile is read as it was; a pseudo-file that reports size 0 reads as
// empty), a file larger than kMaxReplayBytes is refused before anything is read, and
// standard input fails as soon as it has given more. A line costs its own length.
#pragma once

// std
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor {

// 1 GiB: far beyond the largest legal replay (32,767 events are a few megabytes, though a
// single name may be long), and still well within what a machine can hold.
inline constexpr int64_t kMaxReplayBytes = int64_t{1} << 30;

// Closes the file a reader opened; standard input is left open.
struct FileCloser {
    bool owned = true;
    void operator()(std::FILE* f) const
    {
        if (owned)
            std::fclose(f);
    }
};

class LineReader {
public:
    // Raises "File not found", the folder, access, not-a-regular-file or too-large failure
    // when the path is no file that can be read; a FIFO or a device is refused without
    // blocking.
    explicit LineReader(const std::string& path);

    // Reads lines from bytes already in memory.
    static LineReader FromBytes(std::string bytes);

    // Reads standard input as it comes, leaving it open; past kMaxReplayBytes it raises
    // the too-large failure. A regular file as standard input is bounded as a file is.
    static LineReader FromStandardInput();

    // The next line's bytes without its end; false at the end of the file. Raises
    // "File could not be read" on a read error.
    bool ReadLine(std::string& line);

    // The same, as a view: into the chunk read when the whole line lies in it (no copy),
    // else into a buffer of the reader's own. Valid until the next read.
    bool ReadLine(std::string_view& line);

    // The file's size in bytes when it is known (as opened), else 0.
    int64_t Size() const { return m_size; }

    // The number of the line that ReadLine returned last, or is reading (from 1).
    int64_t LineNumber() const { return m_lineNumber; }

private:
    LineReader() = default;
    bool Fill();
    void Reserve(std::string& line, size_t needed, bool endsHere);
    size_t LineLengthAhead(int64_t from);

    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::string m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_eof = false;
    int64_t m_size = 0;
    int64_t m_offset = 0;  // file offset of m_buffer[0]
    int64_t m_lineNumber = 0;
    // The bytes to read at most; reaching it on a stream of unknown size is the too-large
    // failure, as the stream has more than a replay may hold.
    int64_t m_readLimit = 0;
    bool m_sizeKnown = false;  // a regular file: its size as opened bounds the reading
    int64_t m_start = 0;       // where in that file the reading began (standard input may be part-read)
    std::vector<char> m_scan;  // the look-ahead's chunk, made on the first long line
    std::string m_line;        // a line that the chunk does not hold whole
};

// Splits at every separator; a text without one is a single field ("" gives one empty field).
// Only the first `keep` fields (at least 1) are kept and the text after them is not looked
// at: a line of a hundred million separators costs no more than the fields a command reads.
void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields,
                 size_t keep = SIZE_MAX);

// The same into fields[0..keep) (keep at least 1), for a caller that reads a known number
// of fields; the number of fields found.
size_t SplitFields(std::string_view text, char separator, std::string_view* fields, size_t keep);
// The same, telling in the same pass whether the whole text (all of it, not only the fields
// kept) is ASCII.
size_t SplitFields(std::string_view text, char separator, std::string_view* fields, size_t keep, bool& ascii);

}  // namespace quillmoor

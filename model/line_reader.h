// Reads a replay file line by line. A line ends at CR LF, a lone CR or a lone LF; the
// last line may lack its end. The file is open exactly as long as the reader lives.
#pragma once

// std
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor {

class LineReader {
public:
    // Raises "File not found", the folder, access or not-a-regular-file failure when the
    // path is no file that can be read; a FIFO or a device is refused without blocking.
    explicit LineReader(const std::string& path);

    // Reads lines from bytes already in memory (a replay piped in on standard input).
    static LineReader FromBytes(std::string bytes);

    // The next line's bytes without its end; false at the end of the file. Raises
    // "File could not be read" on a read error.
    bool ReadLine(std::string& line);

    // The file's size in bytes when it is known, else 0.
    int64_t Size() const { return m_size; }

    // The number of the line that ReadLine returned last, or is reading (from 1).
    int64_t LineNumber() const { return m_lineNumber; }

private:
    LineReader() = default;
    bool Fill();
    void Reserve(std::string& line, size_t needed, int64_t lineStart) const;

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    std::string m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_eof = false;
    int64_t m_size = 0;
    int64_t m_offset = 0;  // file offset of m_buffer[0]
    int64_t m_lineNumber = 0;
};

// Splits at every separator; a text without one is a single field ("" gives one empty field).
// Only the first `keep` fields (at least 1) are kept and the text after them is not looked
// at: a line of a hundred million separators costs no more than the fields a command reads.
void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields,
                 size_t keep = SIZE_MAX);

}  // namespace quillmoor

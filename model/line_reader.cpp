#include "model/line_reader.h"

// own
#include "model/code_page.h"
#include "model/failure.h"

// std
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmoor {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
static_assert(kMaxReplayBytes == int64_t{1} << 30, "the too-large failure's description names 1 GiB");

[[noreturn]] void RaiseOpenFailure(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        RaiseFileFailure(desc::kFileNotFound);
    // A socket cannot be opened at all; it is refused like any other non-file.
    if (error == ENXIO)
        RaiseFileFailure(desc::kNotRegularFile);
    RaiseFileFailure(desc::kFileAccessError);
}

// Only a regular file is a replay: a FIFO would block the open (and then the window)
// until someone writes to it, and a device such as /dev/zero never ends.
void RequireRegularFile(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        RaiseFileFailure(desc::kPathIsDirectory);
    if (!S_ISREG(info.st_mode))
        RaiseFileFailure(desc::kNotRegularFile);
}

}  // namespace

LineReader::LineReader(const std::string& path)
    : m_buffer(kBufferSize, '\0')
{
    if (path.empty())
        RaiseFileFailure(desc::kFileNotFound);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        RaiseOpenFailure(errno);
    RequireRegularFile(info);
    // Opened without blocking, in case the path was replaced by a FIFO since the stat; the
    // type is checked again on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        RaiseOpenFailure(errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        RequireRegularFile(info);
        RaiseFileFailure(desc::kFileAccessError);
    }
    // Refused before anything is read: a sparse file of gigabytes would otherwise be read
    // to the end, a line at a time.
    if (info.st_size > kMaxReplayBytes) {
        ::close(fd);
        RaiseFileFailure(desc::kFileTooLarge);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file.reset(::fdopen(fd, "rb"));
    if (!m_file) {
        ::close(fd);
        RaiseFileFailure(desc::kFileAccessError);
    }
    // What the file held when it was opened is the replay. A pseudo-file that reports size
    // 0 (such as /proc/self/pagemap, which streams without end) is read as empty.
    m_size = static_cast<int64_t>(info.st_size);
    m_readLimit = m_size;
    m_sizeKnown = true;
    if (m_readLimit == 0)
        m_eof = true;
}

LineReader LineReader::FromBytes(std::string bytes)
{
    LineReader reader;
    reader.m_size = static_cast<int64_t>(bytes.size());
    reader.m_end = bytes.size();
    reader.m_buffer = std::move(bytes);
    reader.m_eof = true;  // the whole input is in the buffer already
    return reader;
}

LineReader LineReader::FromStandardInput()
{
    LineReader reader;
    reader.m_buffer.assign(kBufferSize, '\0');
    reader.m_file = std::unique_ptr<std::FILE, FileCloser>(stdin, FileCloser{false});
    // A regular file given as standard input is read as a file is, from where it stands:
    // bounded by its size, refused before reading when too large.
    struct stat info {};
    const bool regular = ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode);
    const off_t at = regular ? ::lseek(STDIN_FILENO, 0, SEEK_CUR) : -1;
    if (at >= 0 && at <= info.st_size) {
        reader.m_size = static_cast<int64_t>(info.st_size - at);
        if (reader.m_size > kMaxReplayBytes)
            RaiseFileFailure(desc::kFileTooLarge);
        reader.m_readLimit = reader.m_size;
        reader.m_sizeKnown = true;
        reader.m_start = static_cast<int64_t>(at);
        reader.m_eof = reader.m_size == 0;
        return reader;
    }
    // A pipe: one byte more than a replay may hold is the too-large failure.
    reader.m_readLimit = kMaxReplayBytes + 1;
    return reader;
}

bool LineReader::Fill()
{
    if (m_eof || !m_file)
        return false;
    m_offset += static_cast<int64_t>(m_end);
    m_pos = 0;
    m_end = 0;
    const int64_t left = m_readLimit - m_offset;
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(m_buffer.size())));
    if (wanted > 0)
        m_end = std::fread(m_buffer.data(), 1, wanted, m_file.get());
    if (m_end < wanted && std::ferror(m_file.get()))
        RaiseFileFailure(desc::kFileReadError);
    if (!m_sizeKnown && m_offset + static_cast<int64_t>(m_end) >= m_readLimit)
        RaiseFileFailure(desc::kFileTooLarge);
    if (m_end < wanted || m_offset + static_cast<int64_t>(m_end) >= m_readLimit)
        m_eof = true;
    return m_end > 0;
}

// The bytes of the line that lie in the file from offset `from` on, up to its end or to
// the size the file was opened with, read ahead without moving the reading position.
size_t LineReader::LineLengthAhead(int64_t from)
{
    m_scan.resize(kBufferSize);
    const int fd = ::fileno(m_file.get());
    size_t length = 0;
    for (int64_t at = from; at < m_readLimit;) {
        const int64_t left = m_readLimit - at;
        const size_t wanted = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(m_scan.size())));
        const ssize_t got = ::pread(fd, m_scan.data(), wanted, static_cast<off_t>(m_start + at));
        if (got < 0)
            RaiseFileFailure(desc::kFileReadError);
        if (got == 0)
            break;  // the file was cut short meanwhile
        const char* begin = m_scan.data();
        const char* end = begin + got;
        const char* p = std::find_if(begin, end, [](char ch) { return ch == '\r' || ch == '\n'; });
        length += static_cast<size_t>(p - begin);
        if (p != end)
            break;
        at += got;
    }
    return length;
}

void LineReader::Reserve(std::string& line, size_t needed, bool endsHere)
{
    // A line longer than the chunk costs its own length and no more. In a regular file the
    // length of a line that goes on past the chunk is found by reading ahead to its end;
    // standard input grows by doubling, never past the limit. The capacity is set on a
    // fresh string, as reserve() on a full one may double past what is asked.
    size_t capacity = needed;
    if (!endsHere && !m_eof) {
        if (m_sizeKnown)
            capacity += LineLengthAhead(m_offset + static_cast<int64_t>(m_end));
        else
            capacity = std::max(needed, std::min(2 * line.capacity(), static_cast<size_t>(m_readLimit)));
    }
    std::string bigger;
    bigger.reserve(capacity);
    bigger.append(line);
    line.swap(bigger);
}

bool LineReader::ReadLine(std::string& line)
{
    line.clear();
    bool any = false;
    ++m_lineNumber;
    for (;;) {
        if (m_pos == m_end && !Fill()) {
            if (!any)
                --m_lineNumber;  // no line was there to read
            return any;
        }
        any = true;
        const char* begin = m_buffer.data() + m_pos;
        const char* end = m_buffer.data() + m_end;
        const char* p = begin;
        while (p != end && *p != '\r' && *p != '\n')
            ++p;
        const size_t needed = line.size() + static_cast<size_t>(p - begin);
        if (needed > line.capacity())
            Reserve(line, needed, p != end);
        line.append(begin, p);
        m_pos += static_cast<size_t>(p - begin);
        if (p == end)
            continue;
        const char ch = *p;
        ++m_pos;
        if (ch == '\r') {
            // CR LF is one line end; the LF may be the first byte of the next chunk.
            if (m_pos == m_end)
                Fill();
            if (m_pos < m_end && m_buffer[m_pos] == '\n')
                ++m_pos;
        }
        return true;
    }
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The bytes of `word` equal to `byte` have their top bit set in the result, and the lowest
// set bit is exactly the first of them (bits above it may be set falsely).
inline uint64_t BytesEqual(uint64_t word, char byte)
{
    const uint64_t v = word ^ (kOnes * static_cast<unsigned char>(byte));
    return (v - kOnes) & ~v & kHighs;
}

// The first CR or LF in [p, end), or end: eight bytes at a time, as a line of a replay
// is some forty bytes long.
const char* FindLineEnd(const char* p, const char* end)
{
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (const uint64_t found = BytesEqual(word, '\r') | BytesEqual(word, '\n'))
            return p + (__builtin_ctzll(found) >> 3);
    }
    while (p != end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

}  // namespace

bool LineReader::ReadLine(std::string_view& line)
{
    if (m_pos < m_end) {
        const char* begin = m_buffer.data() + m_pos;
        const char* end = m_buffer.data() + m_end;
        const char* p = FindLineEnd(begin, end);
        // The line ends inside the chunk, and so does the LF that may follow its CR (or no
        // more bytes come): the chunk itself is the line.
        if (p != end && (*p == '\n' || p + 1 != end || m_eof)) {
            ++m_lineNumber;
            line = std::string_view(begin, static_cast<size_t>(p - begin));
            m_pos += static_cast<size_t>(p - begin) + 1;
            if (*p == '\r' && m_pos < m_end && m_buffer[m_pos] == '\n')
                ++m_pos;
            return true;
        }
    }
    if (!ReadLine(m_line))
        return false;
    line = m_line;
    return true;
}

namespace {

// Fields are short: the first bytes are looked at eight at a time before the library's
// search, whose call costs more than the scan of a cell name or a count.
size_t FindSeparator(std::string_view text, char separator, size_t start)
{
    const size_t size = text.size();
    const size_t stop = std::min(size, start + 16);
    size_t i = start;
    for (; i + 8 <= stop; i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (const uint64_t found = BytesEqual(word, separator))
            return i + (__builtin_ctzll(found) >> 3);
    }
    for (; i < stop; ++i) {
        if (text[i] == separator)
            return i;
    }
    if (stop == size)
        return std::string_view::npos;
    const void* found = std::memchr(text.data() + stop, separator, size - stop);
    return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

}  // namespace

void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields, size_t keep)
{
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t pos = FindSeparator(text, separator, start);
        if (pos == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return;
        }
        fields.push_back(text.substr(start, pos - start));
        if (fields.size() == keep)
            return;
        start = pos + 1;
    }
}

namespace {

// The bytes of `word` equal to `byte` have their top bit set in the result, and no others.
inline uint64_t BytesEqualExactly(uint64_t word, char byte)
{
    constexpr uint64_t kLows = ~kHighs;
    const uint64_t v = word ^ (kOnes * static_cast<unsigned char>(byte));
    return ~(((v & kLows) + kLows) | v | kLows);
}

}  // namespace

namespace {

// The splitting into fields[0..keep); with WithAscii, `high` gathers the top bits of every
// byte of the text (the part after the last field kept included), so that the one pass
// over the line also tells whether it is ASCII.
template <bool WithAscii>
size_t SplitInto(std::string_view text, char separator, std::string_view* fields, size_t keep, uint64_t& high)
{
    // One pass over the line eight bytes at a time, each separator found in a word taken in
    // turn; a long field (a name of megabytes) is passed over by the library's search.
    constexpr size_t kLongField = 64;
    const char* data = text.data();
    const size_t size = text.size();
    size_t count = 0;
    size_t start = 0;
    // The bytes from `from` on that no word has covered, when the splitting stops early.
    const auto rest = [&](size_t from) {
        if constexpr (WithAscii) {
            if (!IsAscii(text.substr(from)))
                high |= kHighs;
        }
        return count;
    };
    const auto cut = [&](size_t pos) {
        fields[count++] = text.substr(start, pos - start);
        start = pos + 1;
        return count == keep;
    };
    size_t i = 0;
    while (i + 8 <= size) {
        if (i > start + kLongField) {
            const void* found = std::memchr(data + i, separator, size - i);
            const size_t pos = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
            if constexpr (WithAscii) {
                if (!IsAscii(text.substr(i, pos - i)))
                    high |= kHighs;
            }
            if (!found) {
                i = size;
                break;
            }
            if (cut(pos))
                return rest(pos);
            i = pos + 1;
            continue;
        }
        uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        if constexpr (WithAscii)
            high |= word;
        for (uint64_t found = BytesEqualExactly(word, separator); found != 0; found &= found - 1) {
            if (cut(i + (static_cast<size_t>(__builtin_ctzll(found)) >> 3)))
                return rest(i + 8);
        }
        i += 8;
    }
    // The last bytes of a line of eight or more: the word that ends with the line, its
    // bytes already looked at masked off.
    if (i < size && size >= 8) {
        const size_t base = size - 8;
        uint64_t word;
        std::memcpy(&word, data + base, sizeof word);
        const uint64_t fresh = ~uint64_t{0} << ((i - base) * 8);
        if constexpr (WithAscii)
            high |= word & fresh;
        for (uint64_t found = BytesEqualExactly(word, separator) & fresh; found != 0; found &= found - 1) {
            const size_t pos = base + (static_cast<size_t>(__builtin_ctzll(found)) >> 3);
            if (cut(pos))
                return rest(pos + 1);
        }
        i = size;
    }
    for (; i < size; ++i) {
        if constexpr (WithAscii)
            high |= static_cast<unsigned char>(data[i]);
        if (data[i] == separator && cut(i))
            return rest(i + 1);
    }
    fields[count++] = text.substr(start);
    return count;
}

}  // namespace

size_t SplitFields(std::string_view text, char separator, std::string_view* fields, size_t keep)
{
    uint64_t high = 0;
    return SplitInto<false>(text, separator, fields, keep, high);
}

size_t SplitFields(std::string_view text, char separator, std::string_view* fields, size_t keep, bool& ascii)
{
    uint64_t high = 0;
    const size_t count = SplitInto<true>(text, separator, fields, keep, high);
    ascii = (high & kHighs) == 0;
    return count;
}

}  // namespace quillmoor

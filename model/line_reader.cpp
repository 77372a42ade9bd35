#include "model/line_reader.h"

// own
#include "model/failure.h"

// std
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmoor {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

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
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file.reset(::fdopen(fd, "rb"));
    if (!m_file) {
        ::close(fd);
        RaiseFileFailure(desc::kFileAccessError);
    }
    m_size = static_cast<int64_t>(info.st_size);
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

bool LineReader::Fill()
{
    if (m_eof || !m_file)
        return false;
    m_offset += static_cast<int64_t>(m_end);
    m_pos = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file.get());
    if (m_end < m_buffer.size()) {
        if (std::ferror(m_file.get()))
            RaiseFileFailure(desc::kFileReadError);
        m_eof = true;
    }
    return m_end > 0;
}

void LineReader::Reserve(std::string& line, size_t needed, int64_t lineStart) const
{
    // A line longer than the chunk grows as usual, but never past what is left of the
    // file: one long line then costs its own length, not up to twice that. A file that
    // grows while it is read goes on doubling past its old size.
    size_t capacity = std::max(needed, 2 * line.capacity());
    if (m_size > lineStart && needed <= static_cast<size_t>(m_size - lineStart))
        capacity = std::min(capacity, static_cast<size_t>(m_size - lineStart));
    line.reserve(capacity);
}

bool LineReader::ReadLine(std::string& line)
{
    line.clear();
    bool any = false;
    ++m_lineNumber;
    const int64_t lineStart = m_offset + static_cast<int64_t>(m_pos);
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
            Reserve(line, needed, lineStart);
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

void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields, size_t keep)
{
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find(separator, start);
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

}  // namespace quillmoor

#include "model/line_reader.h"

// own
#include "model/failure.h"

// std
#include <cerrno>
#include <filesystem>

namespace quillmoor {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

LineReader::LineReader(const std::string& path)
    : m_buffer(kBufferSize, '\0')
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (path.empty() || status.type() == std::filesystem::file_type::not_found)
        RaiseFileFailure(desc::kFileNotFound);
    if (status.type() == std::filesystem::file_type::directory)
        RaiseFileFailure(desc::kPathIsDirectory);
    m_file.reset(std::fopen(path.c_str(), "rb"));
    if (!m_file) {
        if (errno == ENOENT)
            RaiseFileFailure(desc::kFileNotFound);
        RaiseFileFailure(desc::kFileAccessError);
    }
    const auto size = std::filesystem::file_size(path, ec);
    m_size = ec ? 0 : static_cast<int64_t>(size);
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
    m_pos = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file.get());
    if (m_end < m_buffer.size()) {
        if (std::ferror(m_file.get()))
            RaiseFileFailure(desc::kFileReadError);
        m_eof = true;
    }
    return m_end > 0;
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

void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields)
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
        start = pos + 1;
    }
}

}  // namespace quillmoor

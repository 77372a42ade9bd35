#include "cli/output_file.h"

// own
#include "cli/terminal_text.h"

// std
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmoor::cli {

namespace {

// The temporary file's name while it exists, for the signal handler: set and cleared with
// the signals blocked, read by the handler only.
const char* volatile g_temporary = nullptr;

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndEnd(int signal)
{
    // Only async-signal-safe calls: unlink, then the signal again with its default action
    // (SA_RESETHAND has restored it), delivered once this handler returns.
    if (const char* name = g_temporary)
        ::unlink(name);
    ::raise(signal);
}

// Blocks the three signals for the object's life.
class SignalsBlocked {
public:
    SignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals)
            sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t m_old;
};

// The temporary file: its name known to the handler from creation to rename or removal.
class TemporaryFile {
public:
    // Creates it in folder (ending in "/", or empty for the current one), or sets error.
    TemporaryFile(const std::string& folder, const std::string& base)
    {
        // A leading dot keeps it out of listings; the base is cut so that the name stays
        // within a file name's 255 bytes.
        m_name = folder + "." + base.substr(0, 200) + "-XXXXXX";
        SignalsBlocked blocked;
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        g_temporary = m_name.c_str();
        for (size_t k = 0; k < kSignals.size(); ++k) {
            struct sigaction action {};
            action.sa_handler = RemoveTemporaryAndEnd;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            sigaction(kSignals[k], nullptr, &m_old[k]);
            if (m_old[k].sa_handler != SIG_IGN)
                sigaction(kSignals[k], &action, nullptr);
        }
    }
    ~TemporaryFile()
    {
        if (m_fd < 0)
            return;
        SignalsBlocked blocked;
        if (!m_renamed)
            ::unlink(m_name.c_str());
        g_temporary = nullptr;
        for (size_t k = 0; k < kSignals.size(); ++k)
            sigaction(kSignals[k], &m_old[k], nullptr);
        ::close(m_fd);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }

    // Renames it to target; errno on failure.
    bool renameTo(const std::string& target)
    {
        SignalsBlocked blocked;
        if (::rename(m_name.c_str(), target.c_str()) != 0)
            return false;
        m_renamed = true;
        g_temporary = nullptr;
        return true;
    }

private:
    std::string m_name;
    int m_fd = -1;
    int m_error = 0;
    bool m_renamed = false;
    std::array<struct sigaction, kSignals.size()> m_old{};
};

// A stream buffer over a file descriptor that keeps the reason of its first failed write.
class FdBuffer : public std::streambuf {
public:
    explicit FdBuffer(int fd) : m_fd(fd) { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        const char* from = pbase();
        while (m_error == 0 && from < pptr()) {
            const ssize_t wrote = ::write(m_fd, from, static_cast<size_t>(pptr() - from));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                m_error = wrote < 0 ? errno : EIO;
            else
                from += wrote;
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return m_error == 0;
    }
    int m_fd;
    int m_error = 0;
    std::array<char, 65536> m_buffer{};
};

// Runs write into fd; 0 when written or declined, else the errno of the failure.
int WriteInto(int fd, const std::function<bool(std::ostream&)>& write, bool& declined)
{
    FdBuffer buffer(fd);
    std::ostream stream(&buffer);
    declined = !write(stream);
    stream.flush();
    if (declined)
        return 0;
    if (buffer.error() != 0)
        return buffer.error();
    return stream ? 0 : EIO;
}

}  // namespace

std::string WriteOutputFile(std::string_view tool, const std::string& path,
                            const std::function<bool(std::ostream&)>& write)
{
    const auto failure = [&](int error) {
        return std::string(tool) + ": " + cli::TerminalText(path) + ": " + std::strerror(error);
    };
    bool declined = false;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failure(EISDIR);
    // OUT the file standard output is already writing to (/dev/stdout, /proc/self/fd/1
    // with standard output sent to a file): written there, where the caller sent it.
    struct stat standardOutput {};
    const bool isStandardOutput = exists && ::fstat(STDOUT_FILENO, &standardOutput) == 0 &&
                                  standardOutput.st_dev == existing.st_dev && standardOutput.st_ino == existing.st_ino;
    if (exists && (!S_ISREG(existing.st_mode) || isStandardOutput)) {
        // A device, a FIFO, a terminal: written in place, never replaced. O_NOCTTY keeps a
        // terminal from becoming the tool's own.
        const int fd = isStandardOutput ? ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                                        : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return failure(errno);
        const int error = WriteInto(fd, write, declined);
        if (::close(fd) != 0 && error == 0 && !declined && errno != EINTR)
            return failure(errno);
        return error != 0 ? failure(error) : std::string();
    }

    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    TemporaryFile temporary(folder, base);
    if (temporary.fd() < 0)
        return failure(temporary.error());
    // The permission bits of the file replaced, or those a new file gets (the umask read
    // back by setting it, in a tool of one thread).
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temporary.fd(), mode) != 0)
        return failure(errno);
    if (const int error = WriteInto(temporary.fd(), write, declined); error != 0)
        return failure(error);
    if (declined)
        return {};
    // Right before the rename, once more: something other than a regular file that has
    // appeared at OUT meanwhile is not replaced either.
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && !S_ISREG(now.st_mode))
        return failure(S_ISDIR(now.st_mode) ? EISDIR : EEXIST);
    if (!temporary.renameTo(path))
        return failure(errno);
    return {};
}

bool SameRegularFile(const std::string& input, const std::string& output)
{
    struct stat in {};
    struct stat out {};
    const int read = input == "-" ? ::fstat(STDIN_FILENO, &in) : ::stat(input.c_str(), &in);
    if (read != 0 || !S_ISREG(in.st_mode) || ::stat(output.c_str(), &out) != 0)
        return false;
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

}  // namespace quillmoor::cli

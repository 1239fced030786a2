/*
 * Packs events into length-prefixed records for a pipe and unpacks them again from the bytes
 * received. event_writer::add gathers records in m_buffer, send hands the buffer to write_out, and
 * read_event takes one record at a time from a string. A failed write, or a descriptor that no
 * longer names the same file, makes the writer drop whatever comes later. packed_texts and
 * unpacked_texts carry several strings inside the single text of an event.
 */
#include "run/detail/event_channel.hpp"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// A record: its length after these four bytes, then the fields of event in
// order, in the byte order of the machine (both ends are the same program),
// then the text.
constexpr std::size_t header_size = 4 + 1 + 1 + 1 + 4 + 8;

// The length leaves out its own four bytes: a text of 5 bytes gives 15 + 5 = 20, and the whole
// record takes 24.
void put_header(char* out, event const& e)
{
    std::uint32_t const length = static_cast<std::uint32_t>(header_size - 4 + e.text.size());
    auto const kind = static_cast<std::uint8_t>(e.kind);
    std::memcpy(out, &length, 4);
    std::memcpy(out + 4, &kind, 1);
    std::memcpy(out + 5, &e.flag, 1);
    std::memcpy(out + 6, &e.level, 1);
    std::memcpy(out + 7, &e.code, 4);
    std::memcpy(out + 11, &e.amount, 8);
}

} // namespace

// Remembers the file behind fd, because the number can be closed and reused for another file while
// the writer lives.
event_writer::event_writer(int fd, std::atomic<bool>* closed) : m_fd(fd), m_owner(getpid()), m_closed(closed)
{
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
    }
}

bool event_writer::still_the_pipe() const
{
    struct stat st {};
    return fstat(m_fd, &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode;
}

// Leaves the descriptor open, as its number may belong to another file by now.
void event_writer::lose_channel()
{
    m_fd = -1;
    if (m_closed)
        m_closed->store(true);
}

void event_writer::add(event const& e)
{
    std::size_t const size = header_size + e.text.size();
    if (m_used + size > sizeof(m_buffer))
        send();
    // The buffer is empty here, since send() above ran for this size too, so writing past it keeps
    // the records in order.
    if (size > sizeof(m_buffer)) {
        char header[header_size];
        put_header(header, e);
        write_out(header, header_size);
        write_out(e.text.begin(), e.text.size());
        return;
    }
    put_header(m_buffer + m_used, e);
    if (!e.text.is_empty())
        std::memcpy(m_buffer + m_used + header_size, e.text.begin(), e.text.size());
    m_used += size;
}

void event_writer::send()
{
    std::size_t const used = m_used;
    m_used = 0;
    write_out(m_buffer, used);
}

void event_writer::write_out(char const* data, std::size_t size)
{
    // A forked child inherits a copy of the buffer; the process check keeps it from writing the
    // same records a second time.
    if (m_fd < 0 || size == 0 || getpid() != m_owner)
        return;
    if (!still_the_pipe()) {
        lose_channel();
        return;
    }
    while (size != 0) {
        ssize_t const written = ::write(m_fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            lose_channel();
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// False leaves e untouched. For an incomplete record offset stays too, so the call can be repeated
// once more bytes are there. offset must not exceed bytes.size(), or the subtraction wraps.
bool read_event(std::string const& bytes, std::size_t& offset, event& e)
{
    if (bytes.size() - offset < header_size)
        return false;
    char const* const at = bytes.data() + offset;
    std::uint32_t length = 0;
    std::memcpy(&length, at, 4);
    if (bytes.size() - offset - 4 < length)
        return false;
    // Not a record of this writer's: nothing after it can be read.
    if (length < header_size - 4) {
        offset = bytes.size();
        return false;
    }
    std::uint8_t kind = 0;
    std::memcpy(&kind, at + 4, 1);
    e.kind = static_cast<event_kind>(kind);
    std::memcpy(&e.flag, at + 5, 1);
    std::memcpy(&e.level, at + 6, 1);
    std::memcpy(&e.code, at + 7, 4);
    std::memcpy(&e.amount, at + 11, 8);
    e.text = const_string(at + header_size, at + 4 + length);
    offset += 4 + length;
    return true;
}

std::string packed_texts(std::vector<std::string> const& texts)
{
    std::string packed;
    for (std::string const& text : texts) {
        auto const size = static_cast<std::uint32_t>(text.size());
        char length[4];
        std::memcpy(length, &size, 4);
        packed.append(length, 4);
        packed += text;
    }
    return packed;
}

std::vector<std::string> unpacked_texts(const_string packed)
{
    std::vector<std::string> texts;
    char const* at = packed.begin();
    while (packed.end() - at >= 4) {
        std::uint32_t size = 0;
        std::memcpy(&size, at, 4);
        at += 4;
        // A cut-off last text is dropped, and those before it are kept.
        if (static_cast<std::size_t>(packed.end() - at) < size)
            break;
        texts.emplace_back(at, size);
        at += size;
    }
    return texts;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

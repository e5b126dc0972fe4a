// The string functions of the API.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <win32/win32.h>

namespace {

// Text that ends at the last readable byte of a page, without a terminating NUL: any
// read past it faults.
class UnterminatedText {
public:
    // Maps two pages and closes the second to access, then places the text against the end of the
    // first. With 4096-byte pages, five characters start at offset 4091. The text must fit in one
    // page. If the mapping fails, Data() stays null, which the caller has to check.
    explicit UnterminatedText(const std::string& text) : m_pageSize(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        void* pages = mmap(nullptr, 2 * m_pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_pages = static_cast<char*>(pages == MAP_FAILED ? nullptr : pages);
        if (!m_pages) return;
        mprotect(m_pages + m_pageSize, m_pageSize, PROT_NONE);
        m_text = m_pages + m_pageSize - text.size();
        std::memcpy(m_text, text.data(), text.size());
    }
    ~UnterminatedText() {
        if (m_pages) munmap(m_pages, 2 * m_pageSize);
    }
    const char* Data() const { return m_text; }

private:
    size_t m_pageSize;
    char* m_pages = nullptr;
    char* m_text = nullptr;
};

struct CopyCase {
    const char* source;  // null: no source
    int count;
    // Bytes still holding # show where the copy must not have written. The length is given
    // explicitly where the text contains a NUL.
    std::string expected;  // the first bytes of the buffer
};

TEST(StringsTest, LstrcpynCopiesAtMostCountMinusOneCharactersAndTerminates) {
    // A count of 0 writes nothing, not even a terminator. A count of 3 leaves "he" and its NUL,
    // and a missing source gives an empty string.
    const CopyCase cases[] = {
        {"hello", 0, "######"},
        {"hello", 1, std::string("\0#####", 6)},
        {"hello", 3, std::string("he\0###", 6)},
        {"hello", 6, std::string("hello\0#", 7)},
        {"hello", 20, std::string("hello\0#", 7)},
        {"", 4, std::string("\0#####", 6)},
        {nullptr, 4, std::string("\0#####", 6)},
    };
    for (const CopyCase& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(lstrcpynA(buffer, c.source, c.count), buffer);
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected)
            << (c.source ? c.source : "null") << " " << c.count;
    }
}

TEST(StringsTest, LstrcpynReadsNoFurtherThanItMayCopy) {
    UnterminatedText source("ABCDE");
    ASSERT_NE(source.Data(), nullptr);
    char buffer[16];
    // A count of 6 allows five characters and the NUL, so the copy must end there without looking
    // for a sixth byte in the source, which would fault.
    lstrcpynA(buffer, source.Data(), 6);
    EXPECT_STREQ(buffer, "ABCDE");
    lstrcpynA(buffer, source.Data(), 3);
    EXPECT_STREQ(buffer, "AB");
}

}  // namespace

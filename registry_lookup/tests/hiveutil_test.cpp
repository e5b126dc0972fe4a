/*
 * Prepares a test machine with a UI session and a settings file, and gives the tests ways to store
 * registry values, run a lookup and read back the message boxes shown. Lookups run on a prefilled
 * buffer so that the bytes they write stand out. Boxes are read from the session's journal, and a
 * count of the lines already seen makes each reading start where the last one ended.
 */
#include "hiveutil_test.h"

namespace hiveutil_test {

// A text as the journal quotes it.
static std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // A newline becomes the two characters \n, so a message of two lines, such as
        // HIVEUTIL_ROOT_ALONE, stays on one journal line.
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c == '\n' ? "\\n"s : std::string(1, c);
    }
    return quoted + "\"";
}

std::string Message(const std::string& caption, const std::string& text) {
    return "caption=" + Quoted(caption) + " text=" + Quoted(text);
}

void HiveutilTest::SetUp() {
    TestMachine::SetUp();
    // The session is built on the machine's root, so the base SetUp has to run first; TearDown
    // goes in the reverse order.
    m_ui = std::make_unique<w95::UiSession>(Root());
    WriteSettings("[GLOBALCONSTANTS]\r\n$EXEDIR=" + kExeDir + "\r\n");
}

void HiveutilTest::TearDown() {
    m_ui.reset();
    TestMachine::TearDown();
}

void HiveutilTest::SetValue(HKEY hRoot, const std::string& subKey, const std::string& name, DWORD dwType,
                            const std::string& bytes) {
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyA(hRoot, subKey.c_str(), &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(hKey, name.c_str(), 0, dwType, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
}

void HiveutilTest::SetText(HKEY hRoot, const std::string& subKey, const std::string& name, const std::string& text) {
    // The terminating NUL is stored as part of the data, as REG_SZ expects; SetValue stores its
    // bytes just as given.
    SetValue(hRoot, subKey, name, REG_SZ, text + '\0');
}

void HiveutilTest::WriteSettings(const std::string& contents) {
    WriteHostFile("C:\\WINDOWS\\MENDWELL.INI", contents);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "MENDWELL.INI");  // drop what the process cached
}

std::string HiveutilTest::Lookup(const std::string& description, UINT uSize) {
    std::string buffer(kBufferSize, kUntouched);
    EXPECT_EQ(GetValueFromRegistry(buffer.data(), uSize, description.c_str()), 1) << description;
    return buffer;
}

std::vector<std::string> HiveutilTest::NewMessages() {
    std::vector<std::string> lines = m_ui->JournalLines();
    std::vector<std::string> messages;
    for (size_t i = m_journalSeen; i < lines.size(); ++i) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (lines[i].rfind("MessageBox ", 0) != 0) continue;
        size_t from = lines[i].find("caption=");
        size_t to = lines[i].find(" icon=");
        // The part from the caption up to the icon field is what Message() builds; without an icon
        // field the rest of the line is taken.
        messages.push_back(lines[i].substr(from, to == std::string::npos ? to : to - from));
    }
    m_journalSeen = lines.size();
    return messages;
}

}  // namespace hiveutil_test

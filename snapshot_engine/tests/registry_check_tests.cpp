// Stored hives and change logs that a restore could not use whole: each kind of damage is
// found before anything of the live registry is replaced.
#include <functional>
#include <string>

#include "reg_change_reader.h"
#include "registry_test.h"
#include "testing/change_log_writer.h"
#include "testing/ui_session.h"

namespace qvcomp_test {
namespace {

using Damage = std::function<std::string(std::string)>;

// A stored file with one of its payload bytes changed, cut short, or its header saying
// that its compressed payload is stored as it is.
const Damage kFlipLastByte = [](std::string bytes) {
    // An exclusive or with a nonzero mask is sure to change the byte, while the size stays the
    // same. The file must not be empty.
    bytes.back() = static_cast<char>(bytes.back() ^ 0x40);
    return bytes;
};
// Needs a file of at least 8 bytes: for a shorter one the unsigned subtraction wraps and the whole
// content comes back undamaged.
const Damage kCutShort = [](std::string bytes) { return bytes.substr(0, bytes.size() - 8); };
const Damage kMarkedUncompressed = [](std::string bytes) {
    // Byte 14 is the low half of the word that is 1 for a compressed file. Clearing it makes the
    // reader take the compressed payload as the content itself.
    bytes[14] = 0;
    return bytes;
};

class RegistryCheckTest : public RegistryTest {
protected:
    // The damage applied to a stored file of snapshot `location`, undone afterwards.
    void WithDamage(const std::string& location, const char* name, const Damage& damage,
                    const std::function<void()>& check) {
        // The stored bytes are held in memory, so the file can be written back even when the
        // damage was its deletion.
        const std::string path = StoredPath(location, name), stored = ReadHostFile(path);
        if (damage)
            WriteHostFile(path, damage(stored));
        else
            ASSERT_TRUE(DeleteFileA(path.c_str()));
        // A failed assertion inside the check leaves only the lambda, so the stored file is still
        // put back afterwards.
        check();
        WriteHostFile(path, stored);
    }
};

// A group start restores two hives that belong together, so damage to either one must keep both
// live hives as they are, whichever is looked at first.
TEST_F(RegistryCheckTest, AGroupStartWhoseStoredHivesCannotBeUsedRestoresNeither) {
    w95::UiSession ui(Root());
    TestableRegistryComponent component(1);
    component.IsCurrentFileExist();
    ASSERT_TRUE(component.Backup(MakeSnapshotDir(1).c_str(), 0));
    ASSERT_EQ(component.VerifyBackup(), 1) << component.GetErrorCode();
    // These values make the live registry differ from the stored hives; without them a hive that
    // was wrongly restored would look the same as one left alone.
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "v", "after the snapshot");
    WriteString(HKEY_USERS, ".DEFAULT\\Later", "v", "after the snapshot");
    const std::string system = ReadHostFile("C:\\WINDOWS\\System.dat"), user = ReadHostFile("C:\\WINDOWS\\User.Dat");
    // The place where damage is found decides the code. A flipped or missing byte makes the
    // expansion fail, but a file marked uncompressed is simply copied, and only the look at the
    // result shows that it is no hive.
    struct Case {
        const char* name;
        const char* hive;
        Damage damage;  // none: the stored file is gone
        DWORD dwCode;
    } cases[] = {
        {"User.Dat gone", "User.Dat", nullptr, COMP_ERROR_NO_BACKUP_FILE},
        {"a byte of User.Dat", "User.Dat", kFlipLastByte, COMP_ERROR_EXPAND},
        {"User.Dat cut short", "User.Dat", kCutShort, COMP_ERROR_EXPAND},
        {"System.dat taken as stored uncompressed", "System.dat", kMarkedUncompressed, COMP_ERROR_DAMAGED_HIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithDamage("00000001.QVS", c.hive, c.damage, [&] {
            // VerifyBackup and Restore must agree on the answer and on the code, so that a
            // verified backup is not refused later for the same damage.
            EXPECT_EQ(component.VerifyBackup(), 0);
            EXPECT_EQ(component.GetErrorCode(), c.dwCode);
            EXPECT_EQ(component.Restore(), 0);  // and no restart: the test goes on
            EXPECT_EQ(component.GetErrorCode(), c.dwCode);
        });
        EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\System.dat"), system);
        EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\User.Dat"), user);
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "v"), "after the snapshot");
        EXPECT_EQ(ReadString(HKEY_USERS, ".DEFAULT\\Later", "v"), "after the snapshot");
        // One hive may have been staged beside the live ones before the other proved unusable, and
        // it must not stay behind.
        for (const char* staged : {"C:\\WINDOWS\\QVSYSTEM.NEW", "C:\\WINDOWS\\QVUSER.NEW"})
            EXPECT_FALSE(HostFileExists(staged)) << staged;
    }
    // No dialog at all may appear, so a refused restore announces no restart either.
    EXPECT_TRUE(ui.JournalLines().empty());
}

TEST_F(RegistryCheckTest, AStoredLogIsCheckedRecordByRecordWithoutChangingTheRegistry) {
    constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Checked";
    {
        w95::ChangeLogWriter log(kLiveLog);
        log.CreateKey(kKey);
        log.CreateValue(kKey, "Text", w95::RegData::String("new text"));
        log.CreateValue(kKey, "Flags", w95::RegData::Binary(std::string("\x01\x02\xFF", 3)));
        log.Stop();
    }
    TestableRegistryComponent component(0);
    component.IsCurrentFileExist();
    ASSERT_TRUE(component.Backup(MakeSnapshotDir(2).c_str(), 0));
    const std::string storedLog = StoredPath("00000002.QVS", "Vadidi.Ini");
    ASSERT_TRUE(HostFileExists(storedLog));
    // The consolidated log as the restore reads it, to be stored again with a change.
    ASSERT_TRUE(component.ExtractBackupFileTo(storedLog.c_str(), "C:\\LOG.INI"));
    const std::string log = ReadHostFile("C:\\LOG.INI");
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // cannot loop forever. If nothing is found, the log comes back unchanged and the assertion
    // before storing catches it.
    auto replaced = [&log](const std::string& from, const std::string& to) {
        std::string text = log;
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // The rows damage different layers. With a damage function the stored file itself is altered;
    // with a text, a changed log is stored properly, so the file expands well and only the check
    // of its records can find the fault. The first row alters nothing and shows that the check
    // passes a good log.
    struct Case {
        const char* name;
        std::string text;  // the log stored instead; empty: a damage of the stored file
        Damage damage;
        DWORD dwCode;
    } cases[] = {
        {"the log as stored", "", [](std::string bytes) { return bytes; }, COMP_SUCCESS},
        {"a byte of the stored file", "", kFlipLastByte, COMP_ERROR_EXPAND},
        {"stored uncompressed", "", kMarkedUncompressed, REGLOG_ERROR_INDEX},
        {"binary data that fails its checksum", replaced("0102FF", "0103FF"), nullptr, REGLOG_ERROR_VALUE_DATA},
        {"a key path under no root", replaced("HKEY_LOCAL_MACHINE", "HKEY_NOWHERE"), nullptr,
         REGLOG_ERROR_UNKNOWN_ROOT},
        {"a value record without its name", replaced("VN=Text", "XX=Text"), nullptr, REGLOG_ERROR_INDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = ReadHostFile(storedLog);
        if (c.damage) {
            WriteHostFile(storedLog, c.damage(stored));
        } else {
            ASSERT_NE(c.text, log) << "the change must be there to make";
            WriteHostFile("C:\\LOG.INI", c.text);
            ASSERT_EQ(component.StoreBackupFile("C:\\LOG.INI", storedLog.c_str()), COMP_SUCCESS);
        }
        EXPECT_EQ(component.VerifyBackup(), c.dwCode == COMP_SUCCESS ? 1 : 0);
        EXPECT_EQ(component.GetErrorCode(), c.dwCode);
        // This holds for the good log too: checking must not replay any of it.
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Checked", "Text"), "<missing>");
        WriteHostFile(storedLog, stored);
    }
    // The original file is back by now, so this shows that the failed checks left neither the
    // component nor the log unusable.
    EXPECT_EQ(component.Restore(), 1) << component.GetErrorCode();
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Checked", "Text"), "new text");
}

}  // namespace
}  // namespace qvcomp_test

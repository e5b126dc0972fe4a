// The hive files: created by the first write, readable by another machine that gets a
// copy, and refused without harm when they are damaged.
#include <filesystem>
#include <random>

#include <win32/kernel.h>
#include "registry_fixture.h"
#include "tools/w95/machine_builder.h"

namespace w95 {
namespace {

constexpr const char* kSystemHive = "C:\\WINDOWS\\System.dat";
constexpr const char* kUserHive = "C:\\WINDOWS\\User.Dat";

class RegistryHiveTest : public RegistryTest {
protected:
    void RemoveHive(const char* hive) { std::filesystem::remove(HostPath(hive)); }

    // A small hive of a tree record and a few appended changes.
    std::string MakeSmallSystemHive() {
        // Starting without a file keeps the hive down to the changes made here, which matters to
        // the test that tries every length of it.
        RemoveHive(kSystemHive);
        HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "Small\\Key");
        EXPECT_EQ(SetString(key, "text", "hello"), ERROR_SUCCESS);
        EXPECT_EQ(SetBytes(key, "bytes", REG_BINARY, "\x01\x02"), ERROR_SUCCESS);
        // The deletion puts a removed value into the file's history, while "text" remains for the
        // tests to read back.
        EXPECT_EQ(RegDeleteValueA(key, "bytes"), ERROR_SUCCESS);
        RegCloseKey(key);
        return ReadHostFile(kSystemHive);
    }

    // Every kind of call on the damaged hive fails cleanly, and the file stays as it is.
    void ExpectRefused(const std::string& damaged, const std::string& what) {
        // The trace adds the kind of damage to each failure below, which would otherwise look the
        // same in every round of the calling loops.
        SCOPED_TRACE(what);
        // The file is replaced behind the API's back, after this process has already used the good
        // hive. The calls below must notice that and not answer from what was read before.
        WriteHostFile(kSystemHive, damaged);
        HKEY key = nullptr;
        char name[16];
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Small", 0, KEY_READ, &key), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(RegEnumKeyA(HKEY_LOCAL_MACHINE, 0, name, sizeof name), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(SetString(HKEY_LOCAL_MACHINE, "v", "x"), ERROR_REGISTRY_CORRUPT);
        // HKEY_CLASSES_ROOT is a view of a key below HKEY_LOCAL_MACHINE, so damage to the system
        // hive must stop it too.
        EXPECT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "new", &key), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Small"), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(ReadHostFile(kSystemHive), damaged) << "the file is left as it was";
    }
};

TEST_F(RegistryHiveTest, AMissingHiveReadsEmptyAndIsMadeByTheFirstWrite) {
    RemoveHive(kSystemHive);
    HKEY key;
    char name[16];
    // Without a file the root acts as an empty key: a named sub-key is not found, and enumeration
    // ends at index 0.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegEnumKeyA(HKEY_LOCAL_MACHINE, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
    EXPECT_FALSE(HostFileExists(kSystemHive)) << "reading makes no file";

    RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, "New"));
    ASSERT_TRUE(HostFileExists(kSystemHive));
    EXPECT_EQ(ReadHostFile(kSystemHive).substr(0, 4), "CREG");
    EXPECT_EQ(QueryAt(HKEY_USERS, ".DEFAULT\\Control Panel\\Desktop", "Wallpaper"), Text("(None)"))
        << "the other hive is untouched";
}

TEST_F(RegistryHiveTest, CopiesOfTheHivesReadTheSameInAnotherMachine) {
    // Enough changes that the file is rewritten whole now and then, with deletions
    // between them.
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Copied");
    // The 3000 writes go round 700 names, so each is written four or five times. The last write to
    // v698 is i = 2798, and 2798 % 26 = 16 gives forty times 'q'.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(SetString(key, ("v" + std::to_string(i % 700)).c_str(), std::string(40, 'a' + i % 26)),
                  ERROR_SUCCESS);
    // This removes v0, v3 and so on up to v699, 234 values, and leaves 466. As 698 is not a
    // multiple of 3, v698 survives to be compared later.
    for (int i = 0; i < 700; i += 3) ASSERT_EQ(RegDeleteValueA(key, ("v" + std::to_string(i)).c_str()), ERROR_SUCCESS);
    RegCloseKey(CreateKey(key, "Sub\\Deeper"));
    // One call must remove "Sub" together with "Deeper" below it; the copy is later expected to
    // show "Kept" alone.
    ASSERT_EQ(RegDeleteKeyA(key, "Sub"), ERROR_SUCCESS);
    RegCloseKey(CreateKey(key, "Kept"));
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "Copied", "user"), ERROR_SUCCESS);
    // The names are kept in enumeration order and compared as a vector, so the copy must preserve
    // the order as well as the set.
    std::vector<std::string> names = ValueNames(key);
    std::string last = Query(key, "v698");
    RegCloseKey(key);

    std::string other = Root() + "-copy";
    std::string error;
    // The second machine is built complete first, and its hives are then replaced by the copies.
    ASSERT_TRUE(CreateMachine(other, MachineOptions(), error)) << error;
    for (const char* hive : {"System.dat", "User.Dat"})
        std::filesystem::copy_file(HostPath(std::string("C:\\WINDOWS\\") + hive), other + "/C/WINDOWS/" + hive,
                                   std::filesystem::copy_options::overwrite_existing);
    // From here on the registry calls of this same process go to the copied machine. The old key
    // was closed before the switch, and a new handle is opened after it.
    setenv("W95_MACHINE", other.c_str(), 1);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Copied", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), names);
    EXPECT_EQ(Query(key, "v698"), last);
    EXPECT_EQ(SubkeyNames(key), std::vector<std::string>{"Kept"});
    RegCloseKey(key);
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "Copied"), Text("user"));
    std::filesystem::remove_all(other);
}

TEST_F(RegistryHiveTest, ATruncatedHiveFailsAtEveryLength) {
    std::string good = MakeSmallSystemHive();
    // This keeps the loop below from passing on a hive that is empty or nearly so.
    ASSERT_GT(good.size(), 24u);
    // The lengths run from 0 to one byte short of the whole. Some cuts may fall just after a
    // complete record, and those have to be refused like a cut in the middle of one.
    for (size_t length = 0; length < good.size(); ++length)
        ExpectRefused(good.substr(0, length), "truncated to " + std::to_string(length) + " bytes");

    WriteHostFile(kSystemHive, good);
    EXPECT_EQ(QueryAt(HKEY_LOCAL_MACHINE, "Small\\Key", "text"), Text("hello")) << "a repaired hive reads again";
}

TEST_F(RegistryHiveTest, AHiveWithAChangedByteFails) {
    std::string good = MakeSmallSystemHive();
    // The fixed seed gives the same positions and changes on every run, so a failing round can be
    // repeated.
    std::mt19937 random(95);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = good;
        size_t at = random() % damaged.size();
        // The mask lies between 1 and 255 and is never 0, so the byte really changes. A mask of 0
        // would leave a good hive, which ExpectRefused would report as a failure.
        damaged[at] = static_cast<char>(damaged[at] ^ (1 + random() % 255));
        ExpectRefused(damaged, "byte " + std::to_string(at) + " changed");
    }
    EXPECT_EQ(QueryAt(HKEY_USERS, ".DEFAULT\\Control Panel\\Desktop", "Wallpaper"), Text("(None)"))
        << "a damaged System.dat leaves User.Dat usable";

    // Putting the good bytes back must be enough: the refusals before it may not leave the process
    // stuck in an error state.
    WriteHostFile(kSystemHive, good);
    EXPECT_EQ(QueryAt(HKEY_LOCAL_MACHINE, "Small\\Key", "text"), Text("hello"));
}

TEST_F(RegistryHiveTest, FilesThatAreNoHiveFail) {
    MakeSmallSystemHive();
    // An empty file counts as damage, unlike a missing one, which reads as an empty registry.
    ExpectRefused("", "empty");
    ExpectRefused("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Small]\r\n", "a text file");
    ExpectRefused(std::string(4096, '\0'), "zeros");
}

TEST_F(RegistryHiveTest, AReadOnlySystemHiddenHiveIsStillWrittenAndKeepsItsAttributes) {
    const DWORD attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesA(kSystemHive, attributes));
    // The small value comes first and the large one second, so that both an appended change and a
    // whole rewrite meet the read-only file.
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, "small", "appended"), ERROR_SUCCESS);
    // A value this large makes the hive be rewritten whole.
    const std::string large(100000, 'L');
    ASSERT_EQ(SetBytes(HKEY_LOCAL_MACHINE, "large", REG_BINARY, large), ERROR_SUCCESS);
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "small"), Text("appended"));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "large"), large);
    // The mask limits the check to the three attributes set above; others, such as the archive
    // bit, may differ.
    EXPECT_EQ(GetFileAttributesA(kSystemHive) & attributes, attributes);
}

}  // namespace
}  // namespace w95

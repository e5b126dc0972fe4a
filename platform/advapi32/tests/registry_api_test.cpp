// The registry API as programs call it: keys, values, enumeration, deletion, names and
// the predefined roots.
#include <algorithm>
#include <functional>

#include "registry_fixture.h"

namespace w95 {
namespace {

using RegistryApiTest = RegistryTest;

// Calls the registry functions with good and bad arguments and checks the result code together
// with what each call stores through its pointers. Tests make the keys they need with the
// fixture's CreateKey, fill them with SetString or SetBytes, and read them back through Query,
// QueryAt, SubkeyNames and ValueNames. Query and QueryAt hand back the data as a string, or
// "<error N>" when the call fails, so one comparison covers both outcomes. Handles a test opens
// are closed by that test, except the predefined roots, which stay open whatever is done to them.
TEST_F(RegistryApiTest, CreateReportsNewThenExistingAndOpenFindsTheKey) {
    HKEY created = nullptr, again = nullptr, opened = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Deep\\Down", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &created, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Deep\\Down", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_NE(created, again) << "every open gives its own handle";

    // The keys on the way were made too.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\Deep", 0, KEY_READ, &opened), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(opened), std::vector<std::string>{"Down"});

    // Two of these handles name the same key, yet each has to be closed by itself.
    for (HKEY key : {created, again, opened}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(created), ERROR_INVALID_HANDLE) << "a closed handle is gone";
}

TEST_F(RegistryApiTest, OpeningAMissingKeyFailsAndClearsTheResult) {
    // Starting from a value that is not null shows that the failing call itself cleared it.
    HKEY key = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing", &key), ERROR_FILE_NOT_FOUND);
    // Without a place to put the handle the call is refused.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryApiTest, ARootWithoutSubKeyIsHandedBackAndNeverCloses) {
    HKEY key = nullptr;
    // A null and an empty sub-key both mean the key itself. For a root that is the predefined
    // handle, so no new handle comes into being that would need closing.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(key, HKEY_LOCAL_MACHINE);
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "", &key), ERROR_SUCCESS);
    EXPECT_EQ(key, HKEY_CURRENT_USER);
    // Closing a root reports success but has no effect: the query on the next line still reads
    // through it.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(QueryAt(HKEY_LOCAL_MACHINE, "Config\\0001", "FriendlyName"), Text("Original Configuration"));

    // Any other key opened without a sub-key gets a second handle of its own.
    HKEY software = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE");
    HKEY same = nullptr;
    ASSERT_EQ(RegOpenKeyExA(software, "", 0, KEY_READ, &same), ERROR_SUCCESS);
    // The two handles must be independent: closing the second leaves the first open, which the
    // last close confirms.
    EXPECT_NE(same, software);
    EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(software), ERROR_SUCCESS);
}

TEST_F(RegistryApiTest, HandlesKeptAsThirtyTwoBitNumbersStillWork) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Numbers");
    ASSERT_EQ(SetString(key, "v", "x"), ERROR_SUCCESS);
    // The cast drops the upper half of a pointer-sized handle. The round trip works only while
    // handle values fit in 32 bits, so a handle must not be a plain 64-bit address.
    DWORD number = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(key));
    EXPECT_EQ(Query(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(number)), "v"), Text("x"));
    // A root widened without its sign is still the root.
    DWORD root = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_LOCAL_MACHINE));
    // With 64-bit pointers HKEY_LOCAL_MACHINE is 0x80000002 extended by its sign,
    // 0xFFFFFFFF80000002. A program that kept it as a DWORD passes 0x0000000080000002 instead, and
    // both have to reach the same root.
    EXPECT_EQ(QueryAt(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root)), "SOFTWARE\\Numbers", "v"), Text("x"));
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, EveryFunctionRefusesAHandleThatIsNotOpen) {
    HKEY closed = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Closed");
    RegCloseKey(closed);
    // Four ways of not being open: null, a handle that has been closed, a number made up here, and
    // a predefined root that these functions do not serve.
    const HKEY bad[] = {nullptr, closed, reinterpret_cast<HKEY>(0x1234), HKEY_PERFORMANCE_DATA};
    char name[64];
    DWORD size = sizeof name;
    BYTE data[4] = {};
    HKEY result;
    // The other arguments are well formed in each call, so the handle is the only thing to object
    // to and ERROR_INVALID_HANDLE cannot be hidden by another error.
    const std::vector<std::pair<const char*, std::function<LONG(HKEY)>>> calls = {
        {"RegOpenKeyExA", [&](HKEY key) { return RegOpenKeyExA(key, "X", 0, KEY_READ, &result); }},
        {"RegCreateKeyExA",
         [&](HKEY key) { return RegCreateKeyExA(key, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr); }},
        {"RegDeleteKeyA", [&](HKEY key) { return RegDeleteKeyA(key, "X"); }},
        {"RegSetValueExA", [&](HKEY key) { return RegSetValueExA(key, "v", 0, REG_BINARY, data, 4); }},
        {"RegSetValueA", [&](HKEY key) { return RegSetValueA(key, "X", REG_SZ, "t", 1); }},
        {"RegQueryValueExA", [&](HKEY key) { return RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, &size); }},
        {"RegDeleteValueA", [&](HKEY key) { return RegDeleteValueA(key, "v"); }},
        {"RegEnumKeyA", [&](HKEY key) { return RegEnumKeyA(key, 0, name, sizeof name); }},
        {"RegEnumValueA",
         [&](HKEY key) { return RegEnumValueA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr); }},
        {"RegQueryInfoKeyA",
         [&](HKEY key) {
             return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &size, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
         }},
        {"RegFlushKey", [&](HKEY key) { return RegFlushKey(key); }},
    };
    for (HKEY key : bad)
        for (const auto& [function, call] : calls) {
            // The calls share size as an in and out argument, so it is set back before each one.
            size = sizeof name;
            EXPECT_EQ(call(key), ERROR_INVALID_HANDLE) << function << " on " << key;
        }
    // RegCloseKey is not in the table; its refusal of a closed handle is checked where keys are
    // created.
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

// The label serves as value name and as trace text. The bytes are a std::string because it can
// hold nulls inside the data.
struct TypedValue {
    const char* label;
    DWORD type;
    std::string bytes;
};

TEST_F(RegistryApiTest, ValuesOfEveryTypeReadBackWithTheirSizes) {
    // Data with nulls in it gives its length, since a string built from the bare literal would
    // stop at the first one: "text\0" with 5 keeps the terminator. The "raw" entry has none and
    // must come back as 3 bytes, so nothing is added to a REG_SZ. A type number the API does not
    // define is stored like the others.
    const TypedValue values[] = {
        {"sz", REG_SZ, std::string("text\0", 5)},
        {"sz without terminator", REG_SZ, "raw"},
        {"expand_sz", REG_EXPAND_SZ, std::string("%WINDIR%\\x\0", 11)},
        {"binary", REG_BINARY, std::string("\x00\x01\xfe\xff", 4)},
        {"dword", REG_DWORD, std::string("\x0a\x00\x00\x00", 4)},
        {"multi_sz", REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
        {"empty none", REG_NONE, ""},
        {"private type", 0x12345678, "xyz"},
    };
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Types");
    for (const auto& value : values) ASSERT_EQ(SetBytes(key, value.label, value.type, value.bytes), ERROR_SUCCESS);

    // Reading starts only after all values are set, so each is read with the others beside it.
    for (const auto& value : values) {
        SCOPED_TRACE(value.label);
        DWORD type = 0, size = 0;
        ASSERT_EQ(RegQueryValueExA(key, value.label, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, value.type);
        EXPECT_EQ(size, value.bytes.size()) << "a null buffer asks for the size";

        // Eight spare bytes make an overrun visible. For "text\0" the buffer has 13 bytes, the
        // call reports 5, and buffer[5] must still be '#'.
        std::string buffer(value.bytes.size() + 8, '#');
        size = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(RegQueryValueExA(key, value.label, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(buffer.substr(0, size), value.bytes);
        EXPECT_EQ(buffer[size], '#') << "nothing is written past the data";

        // An empty value has no shorter buffer to try: its size less one would wrap round to the
        // largest number. For a 5-byte value the call is offered 4 and must answer 5.
        if (!value.bytes.empty()) {
            size = static_cast<DWORD>(value.bytes.size() - 1);
            // Cleared so that the check below proves the type is reported even when the data does
            // not fit.
            type = 0;
            EXPECT_EQ(RegQueryValueExA(key, value.label, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size),
                      ERROR_MORE_DATA);
            EXPECT_EQ(size, value.bytes.size()) << "ERROR_MORE_DATA tells the size needed";
            EXPECT_EQ(type, value.type);
        }
    }
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, QueriesOfMissingValuesAndBadBuffersFail) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Queries");
    DWORD size = 4;
    BYTE data[4];
    EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, nullptr, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, data, &size), ERROR_FILE_NOT_FOUND)
        << "a key starts without a default value";
    ASSERT_EQ(SetString(key, "v", "x"), ERROR_SUCCESS);
    // A buffer without a size is refused, because the call could not know how much fits. With
    // neither buffer nor size, as in the next call, there is nothing to limit and only the value's
    // existence is answered.
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS) << "a mere existence test";
    // Null data is refused when the count says there are 4 bytes to read.
    EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, TheDefaultValueIsTheNullAndTheEmptyName) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Default");
    // Written under one spelling and read under the other, then the other way round.
    ASSERT_EQ(SetString(key, nullptr, "first"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, ""), Text("first"));
    ASSERT_EQ(SetString(key, "", "second"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, nullptr), Text("second"));
    // One entry with an empty name: the second write replaced the first instead of adding a value.
    EXPECT_EQ(ValueNames(key), std::vector<std::string>{""});
    EXPECT_EQ(RegDeleteValueA(key, nullptr), ERROR_SUCCESS);
    // Error 2 is ERROR_FILE_NOT_FOUND. Deleting by the null name also removed what the empty name
    // reads.
    EXPECT_EQ(Query(key, ""), "<error 2>");
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, EnumerationFollowsCreationOrderAndEndsWithNoMoreItems) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Order");
    // The names are picked so that creation order matches no sorted order. Sorted without case
    // they would be alpha, Mid, Zeta; sorted by byte value, Mid, Zeta, alpha.
    for (const char* name : {"Zeta", "alpha", "Mid"}) RegCloseKey(CreateKey(key, name));
    for (const char* name : {"z", "A", "m"}) ASSERT_EQ(SetString(key, name, name), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "A", "changed"), ERROR_SUCCESS) << "a value set again keeps its place";
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"z", "A", "m"}));

    // Deleting one closes the gap; a re-created one goes to the end.
    ASSERT_EQ(RegDeleteKeyA(key, "Zeta"), ERROR_SUCCESS);
    // "Zeta" was at index 0 and comes back at index 2, while "alpha" and "Mid" each move down by
    // one.
    RegCloseKey(CreateKey(key, "Zeta"));
    ASSERT_EQ(RegDeleteValueA(key, "z"), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"alpha", "Mid", "Zeta"}));
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"A", "m"}));

    char name[8];
    DWORD size = sizeof name;
    // Three sub-keys have the indexes 0 to 2 and two values have 0 and 1, so 3 and 2 are the first
    // indexes past the end.
    EXPECT_EQ(RegEnumKeyA(key, 3, name, sizeof name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumKeyExA(key, 3, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValueA(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, EnumerationReportsNamesSizesAndShortBuffers) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Enum");
    RegCloseKey(CreateKey(key, "Subkey"));
    ASSERT_EQ(SetBytes(key, "Value", REG_BINARY, "12345"), ERROR_SUCCESS);

    char name[16] = {};
    DWORD size = 6;  // "Subkey" needs 7 with its terminator
    // RegEnumKeyExA takes the buffer size through a pointer and stores a length there; RegEnumKeyA
    // takes it by value. Both count the terminator as part of the room needed.
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(key, 0, name, 6), ERROR_MORE_DATA);
    // The text, the size and the time start out filled, so an empty class name shows that the call
    // wrote it.
    char className[8] = "x";
    DWORD classSize = sizeof className;
    FILETIME written = {1, 1};
    // An exact fit: six letters and the terminator.
    size = 7;
    ASSERT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, className, &classSize, &written), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Subkey");
    EXPECT_EQ(size, 6u) << "the length without the terminator";
    EXPECT_STREQ(className, "");
    EXPECT_EQ(classSize, 0u);

    DWORD type = 0, dataSize = 2;
    BYTE data[8];
    size = 5;  // "Value" needs 6
    // Here the name is too short as well as the data. The call must not store the needed data
    // size, or the next call would be offered 5 bytes and succeed.
    EXPECT_EQ(RegEnumValueA(key, 0, name, &size, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    size = sizeof name;
    // Now the name fits and only the data, offered 2 bytes, does not. The name is delivered all
    // the same, along with the data size needed.
    EXPECT_EQ(RegEnumValueA(key, 0, name, &size, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 5u) << "the data size needed";
    EXPECT_STREQ(name, "Value");
    // Only size is set again; dataSize still holds the 5 reported by the failed call, which is
    // just enough.
    size = sizeof name;
    ASSERT_EQ(RegEnumValueA(key, 0, name, &size, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), dataSize), "12345");
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, QueryInfoCountsAndMeasuresTheKey) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Info");
    RegCloseKey(CreateKey(key, "a"));
    RegCloseKey(CreateKey(key, "Longest"));
    // The longest name and the largest data belong to different values: "LongName" has 8 letters
    // and 3 bytes, "b" has 1 letter and 7 bytes. Each maximum must therefore be found separately.
    ASSERT_EQ(SetBytes(key, "LongName", REG_BINARY, "123"), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(key, "b", REG_BINARY, "1234567"), ERROR_SUCCESS);
    DWORD subkeys, longestSubkey, values, longestName, largestData;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values, &longestName,
                               &largestData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 2u);
    // Name lengths leave out the terminator: "Longest" counts as 7.
    EXPECT_EQ(longestSubkey, 7u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(longestName, 8u);
    EXPECT_EQ(largestData, 7u);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, DeletingAKeyTakesItsSubkeysAndOrphansTheirHandles) {
    // This handle stays open on a key two levels below the one deleted, to show that the deletion
    // reaches it.
    HKEY deep = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Doomed\\Inner\\Deepest");
    ASSERT_EQ(SetString(deep, "v", "x"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Doomed"), ERROR_SUCCESS);

    HKEY key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Doomed", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // The handle is still known, so the answer is error 1018 and not ERROR_INVALID_HANDLE.
    EXPECT_EQ(Query(deep, "v"), "<error 1018>") << "ERROR_KEY_DELETED through a handle on a deleted key";
    EXPECT_EQ(SetString(deep, "v", "y"), ERROR_KEY_DELETED);
    // A handle on a deleted key still has to be closed, and closing it succeeds.
    EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Doomed"), ERROR_FILE_NOT_FOUND);
    // An empty or null sub-key would mean the root itself.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_INVALID_PARAMETER) << "a root is never deleted";
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryApiTest, DeletingAValueLeavesTheOthers) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Values");
    ASSERT_EQ(SetString(key, "keep", "1"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "drop", "2"), ERROR_SUCCESS);
    // Deleted under another case. The second deletion, in the case it was set with, finds nothing
    // left.
    EXPECT_EQ(RegDeleteValueA(key, "DROP"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "drop"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ValueNames(key), std::vector<std::string>{"keep"});
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\MixedCase");
    DWORD disposition = 0;
    HKEY again;
    // The whole path is in another case, yet it opens the key made above instead of creating a
    // second one beside it.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\MIXEDCASE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    ASSERT_EQ(SetString(key, "ValueName", "one"), ERROR_SUCCESS);
    // Set through one handle and read through the other: both see the same key. The new data
    // replaces the old, but the name keeps the case of the first write.
    ASSERT_EQ(SetString(again, "VALUENAME", "two"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "valuename"), Text("two"));
    EXPECT_EQ(ValueNames(key), std::vector<std::string>{"ValueName"});

    HKEY software = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE");
    std::vector<std::string> names = SubkeyNames(software);
    // Looked up in the list rather than compared with it, as SOFTWARE may hold other keys too.
    EXPECT_NE(std::find(names.begin(), names.end(), "MixedCase"), names.end());
    for (HKEY each : {key, again, software}) RegCloseKey(each);
}

TEST_F(RegistryApiTest, BackslashesAroundSubKeysAreIgnoredAndLongNamesRefused) {
    // A leading, a doubled and a trailing backslash add no empty names, so this makes
    // SOFTWARE\Slashes, which the next call opens by its plain path.
    RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\\\Slashes\\"));
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Slashes", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    std::string longest(255, 'k'), tooLong(256, 'k');
    HKEY result;
    // The path is 9 + 255 = 264 characters long and still accepted: the limit of 255 holds for
    // each name, not for the whole path.
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, ("SOFTWARE\\" + longest).c_str(), &result), ERROR_SUCCESS);
    RegCloseKey(result);
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, ("SOFTWARE\\" + tooLong).c_str(), &result), ERROR_INVALID_PARAMETER);
    // Value names have the same limit as key names.
    EXPECT_EQ(SetString(HKEY_LOCAL_MACHINE, tooLong.c_str(), "x"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetString(HKEY_LOCAL_MACHINE, longest.c_str(), "x"), ERROR_SUCCESS);
}

TEST_F(RegistryApiTest, TheAliasRootsShowKeysOfTheRealOnes) {
    // realPrefix ends in a backslash so that a key name can be put straight after it.
    struct Alias {
        HKEY alias;
        HKEY real;
        const char* realPrefix;
    };
    const Alias aliases[] = {
        {HKEY_CURRENT_USER, HKEY_USERS, ".DEFAULT\\"},
        {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\"},
        {HKEY_CURRENT_CONFIG, HKEY_LOCAL_MACHINE, "Config\\0001\\"},
    };
    for (const auto& [alias, real, prefix] : aliases) {
        SCOPED_TRACE(prefix);
        // First written through the alias and read at the real place, then the reverse.
        HKEY key = CreateKey(alias, "ThroughAlias");
        ASSERT_EQ(SetString(key, "v", "alias"), ERROR_SUCCESS);
        RegCloseKey(key);
        std::string realPath = std::string(prefix) + "ThroughAlias";
        EXPECT_EQ(QueryAt(real, realPath.c_str(), "v"), Text("alias"));

        // A second key name, so that the reverse check cannot be met by the key made through the
        // alias.
        key = CreateKey(real, (std::string(prefix) + "ThroughReal").c_str());
        ASSERT_EQ(SetString(key, "v", "real"), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(QueryAt(alias, "ThroughReal", "v"), Text("real"));
    }
}

TEST_F(RegistryApiTest, AnAliasWhoseKeyIsMissingReadsEmptyAndIsMadeByAWrite) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes");  // whether the machine has it or not
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    char name[16];
    // The root handle stays valid without a key behind it: it enumerates as an empty key, and a
    // value query says not found.
    EXPECT_EQ(RegEnumKeyA(HKEY_CLASSES_ROOT, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "v"), "<error 2>");
    // The first write makes the missing key, so the value can then be read under SOFTWARE\Classes.
    ASSERT_EQ(SetString(HKEY_CLASSES_ROOT, "v", "made"), ERROR_SUCCESS);
    EXPECT_EQ(QueryAt(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes", "v"), Text("made"));
}

TEST_F(RegistryApiTest, TheOneStringCallsWorkOnTheDefaultValueOfASubKey) {
    // The sub-key and its parent ".txt" are created by this call. What is stored ends with the
    // text, 7 letters and a terminator, although 99 is passed.
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".txt\\ShellNew", REG_SZ, "txtfile", 99), ERROR_SUCCESS)
        << "the length argument is not used";
    EXPECT_EQ(QueryAt(HKEY_CLASSES_ROOT, ".txt\\ShellNew", ""), Text("txtfile"));

    char text[16];
    LONG size = sizeof text;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".txt\\ShellNew", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "txtfile");
    EXPECT_EQ(size, 8);
    // With a null buffer a size of 0 is no error; the call only reports the 8 bytes needed.
    size = 0;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".txt\\ShellNew", nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8);
    // With a real buffer that is too small the call fails, but it still reports the size needed.
    size = 3;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".txt\\ShellNew", text, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8);

    // A key without a default value reads as an empty text.
    size = sizeof text;
    // ".txt" exists only because it lay on the way to "ShellNew", and has no default value.
    // RegQueryValueExA would answer ERROR_FILE_NOT_FOUND for that; this call succeeds.
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".txt", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "");
    // The one byte is the terminator.
    EXPECT_EQ(size, 1);
    // Only the missing value is forgiven; a missing key is still an error.
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".missing", text, &size), ERROR_FILE_NOT_FOUND);
    // This call sets text only: REG_DWORD is refused, and so is a null text.
    EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_DWORD, "x", 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, nullptr, 0), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryApiTest, DynamicDataLivesInThisProcessOnly) {
    HKEY key = CreateKey(HKEY_DYN_DATA, "PerfStats");
    ASSERT_EQ(SetString(key, "v", "in memory"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "v"), Text("in memory"));
    RegCloseKey(key);
    // The key's name is looked for in the raw bytes of both hive files, while the value has just
    // been read back through the API.
    for (const char* hive : {"C:\\WINDOWS\\System.dat", "C:\\WINDOWS\\User.Dat"})
        EXPECT_EQ(ReadHostFile(hive).find("PerfStats"), std::string::npos) << hive;
}

TEST_F(RegistryApiTest, FlushSucceedsOnOpenKeys) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Flush");
    // Flushing is accepted on an opened key and on a root alike.
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    RegCloseKey(key);
}

}  // namespace
}  // namespace w95

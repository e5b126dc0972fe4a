// The reports the registry-watch driver receives: one per call that opens, creates,
// deletes, closes or sets, with what the driver's event records need.
#include "advapi32/watch/registry_events.h"
#include "registry_fixture.h"

namespace w95 {
namespace {

// Records what the registry reports to its event sink and compares it with the calls just made.
// The fixture installs a sink that appends each event to m_events; a test makes its calls, then
// Take hands over the events so far and empties the list, so a later Take sees only newer ones.
// The last test puts in a sink of its own, which writes to the registry from inside a report. A
// sink refers to objects of the test, so it has to be removed before they are gone.
class RegistryEventsTest : public RegistryTest {
protected:
    // The sink goes in after the base set-up and comes out before the base tear-down, so registry
    // calls made by those two are not recorded.
    void SetUp() override {
        RegistryTest::SetUp();
        SetRegistryEventSink([this](const RegistryEvent& event) { m_events.push_back(event); });
    }
    void TearDown() override {
        SetRegistryEventSink(nullptr);
        RegistryTest::TearDown();
    }

    // The events since the last call.
    std::vector<RegistryEvent> Take() { return std::exchange(m_events, {}); }

    static RegistryData Data(DWORD type, const std::string& bytes) {
        return RegistryData{type, std::vector<BYTE>(bytes.begin(), bytes.end())};
    }

    std::vector<RegistryEvent> m_events;
};

// Both sides empty is a match. When only one has data the ASSERT leaves this helper, so neither
// optional is read while empty; the caller carries on with its next check.
void ExpectData(const std::optional<RegistryData>& actual, const std::optional<RegistryData>& expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_EQ(actual->dwType, expected->dwType);
    EXPECT_EQ(actual->bytes, expected->bytes);
}

TEST_F(RegistryEventsTest, KeyCallsReportTheirHandlesSubKeysAndResults) {
    HKEY created = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Watched");
    HKEY opened;
    ASSERT_EQ(RegOpenKeyExA(created, "", 0, KEY_READ, &opened), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Absent", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Watched"), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(created), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

    std::vector<RegistryEvent> events = Take();
    // Six calls were made; the failed open is among the five reported.
    ASSERT_EQ(events.size(), 5u) << "closing a predefined root is no close";
    // Events carry handles as 32-bit numbers. The number of the created key can still be compared
    // here, although that handle is closed by now.
    const DWORD hklm = 0x80000002, watched = RegistryHandleValue(created);
    EXPECT_EQ(events[0].call, RegistryCall::CreateKey);
    EXPECT_EQ(events[0].hKey, hklm);
    EXPECT_EQ(events[0].hNewKey, watched);
    EXPECT_EQ(events[0].subKey, "SOFTWARE\\Watched");
    EXPECT_EQ(events[0].lResult, ERROR_SUCCESS);

    EXPECT_EQ(events[1].call, RegistryCall::OpenKey);
    // The handle reported is the one passed in, and the sub-key is the text given with it, not a
    // full path.
    EXPECT_EQ(events[1].hKey, watched);
    EXPECT_NE(events[1].hNewKey, 0u);
    EXPECT_EQ(events[1].subKey, "");

    EXPECT_EQ(events[2].call, RegistryCall::OpenKey);
    // A failed open is reported with its error and with 0 in place of a new handle.
    EXPECT_EQ(events[2].hNewKey, 0u);
    EXPECT_EQ(events[2].lResult, ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(events[3].call, RegistryCall::DeleteKey);
    EXPECT_EQ(events[3].hKey, hklm);
    EXPECT_EQ(events[3].subKey, "SOFTWARE\\Watched");

    EXPECT_EQ(events[4].call, RegistryCall::CloseKey);
    EXPECT_EQ(events[4].hKey, watched);
    EXPECT_EQ(RegistryHandleFromValue(hklm), HKEY_LOCAL_MACHINE);
}

TEST_F(RegistryEventsTest, ValueCallsReportOldAndNewData) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, "Watched");
    // Drops the report of the key's creation, so the events below start with the first value call.
    Take();
    ASSERT_EQ(SetBytes(key, "v", REG_BINARY, "\x01\x02"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "v", "text"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key, "v"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(SetString(key, nullptr, "default"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueA(key, "Sub", REG_SZ, "first", 0), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueA(key, "Sub", REG_SZ, "second", 0), ERROR_SUCCESS);
    RegCloseKey(key);

    // The handle is not part of a row because all the calls use the same key.
    struct Expected {
        RegistryCall call;
        const char* subKey;
        const char* valueName;
        std::optional<RegistryData> oldData, newData;
        LONG result;
    };
    // One row per call, in order. Old data is what the value held just before the call: none for
    // the first write, the two binary bytes for the second. A failed deletion has neither old nor
    // new data. RegSetValueA gives a single SetValue event naming the sub-key, even when it has to
    // create "Sub", and its new data is the whole text although the length passed was 0.
    const Expected expected[] = {
        {RegistryCall::SetValueEx, "", "v", std::nullopt, Data(REG_BINARY, "\x01\x02"), ERROR_SUCCESS},
        {RegistryCall::SetValueEx, "", "v", Data(REG_BINARY, "\x01\x02"), Data(REG_SZ, Text("text")), ERROR_SUCCESS},
        {RegistryCall::DeleteValue, "", "v", Data(REG_SZ, Text("text")), std::nullopt, ERROR_SUCCESS},
        {RegistryCall::DeleteValue, "", "v", std::nullopt, std::nullopt, ERROR_FILE_NOT_FOUND},
        {RegistryCall::SetValueEx, "", "", std::nullopt, Data(REG_SZ, Text("default")), ERROR_SUCCESS},
        {RegistryCall::SetValue, "Sub", "", std::nullopt, Data(REG_SZ, Text("first")), ERROR_SUCCESS},
        {RegistryCall::SetValue, "Sub", "", Data(REG_SZ, Text("first")), Data(REG_SZ, Text("second")), ERROR_SUCCESS},
        {RegistryCall::CloseKey, "", "", std::nullopt, std::nullopt, ERROR_SUCCESS},
    };
    std::vector<RegistryEvent> events = Take();
    // Has to stop the test on a mismatch, as the loop uses the same index for both lists.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].call, expected[i].call);
        EXPECT_EQ(events[i].hKey, RegistryHandleValue(key));
        EXPECT_EQ(events[i].subKey, expected[i].subKey);
        EXPECT_EQ(events[i].valueName, expected[i].valueName);
        ExpectData(events[i].oldData, expected[i].oldData);
        ExpectData(events[i].newData, expected[i].newData);
        EXPECT_EQ(events[i].lResult, expected[i].result);
    }
}

TEST_F(RegistryEventsTest, QueriesReportNothingAndNeitherDoesTheSinkItself) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quiet");
    Take();
    char name[16];
    RegEnumKeyA(key, 0, name, sizeof name);
    Query(key, "v");
    EXPECT_TRUE(Take().empty()) << "reading is not reported";

    int reported = 0;
    // Takes the place of the recording sink. It holds a reference to the local counter, so it is
    // removed below before the test ends.
    SetRegistryEventSink([&](const RegistryEvent&) {
        ++reported;
        // What the driver itself writes must not come back to it.
        SetString(HKEY_LOCAL_MACHINE, "written by the sink", "x");
    });
    ASSERT_EQ(SetString(key, "v", "1"), ERROR_SUCCESS);
    // If the sink's own write were reported, the sink would call itself again and again; a count
    // of one rules that out.
    EXPECT_EQ(reported, 1);
    // The write itself is carried out; only its report is left out.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "written by the sink"), Text("x"));

    SetRegistryEventSink(nullptr);
    ASSERT_EQ(SetString(key, "v", "2"), ERROR_SUCCESS);
    EXPECT_EQ(reported, 1) << "a removed sink hears nothing";
    RegCloseKey(key);
}

}  // namespace
}  // namespace w95

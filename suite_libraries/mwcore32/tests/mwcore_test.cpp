/*
 * Gives a test a machine with the test module copied into the suite's program directory and
 * loaded, then unloads it before the UI and the machine go.
 */
#include "mwcore_test.h"

#include <filesystem>

namespace mwcore_test {

void MwCoreTest::SetUp() {
    TestMachine::SetUp();
    m_ui = std::make_unique<w95::UiSession>(Root());
    CreateDirectoryA("C:\\Program Files", nullptr);  // a fresh machine may have it
    ASSERT_TRUE(CreateDirectoryA(kProgramDirectory, nullptr));
    std::filesystem::copy_file(TEST_MODULE_PATH, HostPath(kProgramDirectory) + "/" + kTestModuleName);
    m_module = LoadLibraryA((std::string(kProgramDirectory) + "\\" + kTestModuleName).c_str());
    ASSERT_NE(m_module, nullptr) << GetLastError();
}

void MwCoreTest::TearDown() {
    // TearDown also runs after a failed ASSERT in SetUp, when the handle may still be null.
    if (m_module) FreeLibrary(m_module);
    m_ui.reset();
    TestMachine::TearDown();
}

}  // namespace mwcore_test

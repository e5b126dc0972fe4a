// A fresh host folder for one test, removed with all it holds.
#pragma once
#include <stdlib.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace w95::host {

class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "w95-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
    // Whether the folder's file system keeps attributes of the user namespace.
    bool HasUserAttributes() const {
        std::string probe = PathOf(".probe");
        FILE* file = fopen(probe.c_str(), "w");
        bool kept = file && fsetxattr(fileno(file), "user.w95.probe", "1", 1, 0) == 0;
        if (file) fclose(file);
        unlink(probe.c_str());
        return kept;
    }
    // Every name in the folder, temporary files included.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string m_folder;
};

}  // namespace w95::host

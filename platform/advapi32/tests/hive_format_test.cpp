// A hive read from its file keeps its keys' bodies until they are used: the file is still
// checked whole when it is read, and writing the tree again gives the bytes a tree
// decoded whole would give.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <win32/registry.h>

#include "advapi32/hive/hive_format.h"

namespace w95 {
namespace {

// Compares trees by the bytes they encode to, and feeds damaged trees back through the decoder.
// SampleTree supplies the same tree on each call, Encode turns it into a file image in memory and
// Decode reads that image back or gives null. One test shows that decoding, with or without a
// change afterwards, does not alter what is written; the other shows that one bad key far from the
// root makes the whole file unreadable.
std::vector<BYTE> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Keys at several depths, each with values and sub-keys.
std::unique_ptr<HiveKey> SampleTree() {
    auto root = std::make_unique<HiveKey>("");
    for (const char* top : {"SOFTWARE", "System"}) {
        for (int i = 0; i < 3; ++i) {
            // Create returns the last key of the path and makes those missing on the way, so these
            // values land on "Deeper".
            HiveKey& key = root->Create({top, "Vendor" + std::to_string(i), "Deep", "Deeper"});
            key.SetValue("", REG_SZ, Bytes("default"));
            key.SetValue("Path", REG_SZ, Bytes("C:\\PROGRAM FILES\\" + std::to_string(i)));
            root->Create({top, "Vendor" + std::to_string(i)}).SetValue("Count", REG_DWORD, {1, 0, 0, 0});
        }
    }
    return root;
}

// A fresh header for each call leaves the tree as the one input that varies, which lets two
// results be compared byte for byte.
std::vector<BYTE> Encode(const HiveKey& root) {
    HiveHeader header;
    return EncodeHiveFile(root, header);
}

// Null stands for a refused file; otherwise the caller owns the tree.
std::unique_ptr<HiveKey> Decode(const std::vector<BYTE>& file) {
    HiveContents contents;
    return DecodeHiveFile(file, contents) ? std::move(contents.root) : nullptr;
}

TEST(HiveFormatTest, ATreeReadBackIsWrittenAsTheTreeItWasWhetherItsKeysWereUsedOrNot) {
    std::vector<BYTE> file = Encode(*SampleTree());
    std::unique_ptr<HiveKey> untouched = Decode(file);
    ASSERT_TRUE(untouched);
    // No key has been looked up since decoding, so this writes keys that were never used.
    EXPECT_EQ(Encode(*untouched), file);

    // The same change made to a tree decoded in part and to the tree it came from.
    const std::function<void(HiveKey&)> changes[] = {
        [](HiveKey& root) {
            root.Find({"SOFTWARE", "Vendor1", "Deep"})->SetValue("New", REG_SZ, Bytes("x"));
        },
        [](HiveKey& root) { root.Find({"System"})->Subkeys().Remove("vendor0"); },
        [](HiveKey& root) {
            root.Create({"SOFTWARE", "Vendor2", "Deep", "Deeper", "Leaf"});
        },
        [](HiveKey& root) {
            root.Find({"SOFTWARE", "Vendor0", "Deep", "Deeper"})->Values().Remove("path");
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        // Both trees are made anew for each change, so no change builds on the one before.
        std::unique_ptr<HiveKey> original = SampleTree();
        std::unique_ptr<HiveKey> decoded = Decode(file);
        ASSERT_TRUE(decoded);
        changes[i](*original);
        changes[i](*decoded);
        EXPECT_EQ(Encode(*decoded), Encode(*original)) << "change " << i;
    }
    // The path and value name are spelled in another case than SampleTree used. The data ends in 2
    // because it belongs to "Vendor2".
    EXPECT_EQ(Decode(file)->Find({"SYSTEM", "VENDOR2", "deep", "DEEPER"})->Values().Find("PATH")->Data(),
              Bytes("C:\\PROGRAM FILES\\2"));
}

TEST(HiveFormatTest, ABadKeyDeepInTheTreeIsRefusedWhenTheFileIsRead) {
    const std::function<void(HiveKey&)> damages[] = {
        [](HiveKey& key) {
            // Names that differ only in case are duplicates, for values here and for sub-keys in
            // the next damage.
            key.Values().Append(std::make_unique<HiveValue>("Twice", REG_SZ, Bytes("a")));
            key.Values().Append(std::make_unique<HiveValue>("TWICE", REG_SZ, Bytes("b")));
        },
        [](HiveKey& key) {
            key.Subkeys().Append(std::make_unique<HiveKey>("Twice"));
            key.Subkeys().Append(std::make_unique<HiveKey>("twice"));
        },
        [](HiveKey& key) {
            // 256 characters is one more than a name may have.
            key.Values().Append(std::make_unique<HiveValue>(std::string(256, 'v'), REG_SZ, Bytes("")));
        },
        [](HiveKey& key) { key.Subkeys().Append(std::make_unique<HiveKey>("a\\b")); },
        [](HiveKey& key) { key.Subkeys().Append(std::make_unique<HiveKey>("")); },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        std::unique_ptr<HiveKey> root = SampleTree();
        damages[i](*root->Find({"System", "Vendor2", "Deep", "Deeper"}));
        // Encode writes the damage as it stands. Decode must refuse it although nobody has asked
        // for the key, which lies four levels down.
        EXPECT_FALSE(Decode(Encode(*root))) << "damage " << i;
    }
}

}  // namespace
}  // namespace w95

// The INI parser and the profile cache: any text parses, reads back as it serializes,
// survives every edit in that form, and the profile functions answer on it within their
// buffers.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include <win32/win32.h>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "kernel32/profile/ini_document.h"

namespace {

using w95::profile::IniDocument;

// Names and values as the profile functions hand them to the document: one line each.
std::string OneLine(std::string text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string Serialized(const IniDocument& document) {
    std::string text;
    document.SerializeTo(text);
    return text;
}

// The model of a text is the one its serialized form parses to.
void CheckStable(const IniDocument& document) {
    std::string text = Serialized(document);
    FUZZ_CHECK(Serialized(IniDocument::Parse(text)) == text);
}

void EditDocument(const std::string& text, const std::string& section, const std::string& key,
                  const std::string& value) {
    IniDocument document = IniDocument::Parse(text);
    CheckStable(document);
    document.SetValue(section, key, value);
    CheckStable(document);
    document.ReplaceEntries(section, {key + "=" + value, value});
    CheckStable(document);
    document.DeleteKey(section, key);
    CheckStable(document);
    document.DeleteSection(section);
    CheckStable(document);
}

// Reads into a buffer of exactly `size` bytes, so that the sanitizer sees any write past it.
void ReadWithBuffers(const char* file, const std::string& section, const std::string& key, DWORD size) {
    std::vector<char> buffer(size);
    GetPrivateProfileSectionNamesA(buffer.data(), size, file);
    GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), size, file);
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "default", buffer.data(), size, file);
    GetPrivateProfileSectionA(section.c_str(), buffer.data(), size, file);
    GetPrivateProfileStructA(section.c_str(), key.c_str(), buffer.data(), size, file);
    GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string section = OneLine(input.ConsumeRandomLengthString(16));
    std::string key = OneLine(input.ConsumeRandomLengthString(16));
    std::string value = OneLine(input.ConsumeRandomLengthString(32));
    DWORD bufferSize = input.ConsumeIntegralInRange<DWORD>(1, 300);
    std::string text = input.ConsumeRemainingBytesAsString();

    EditDocument(text, section, key, value);

    const char* file = w95::fuzz::WriteMachineFile("C:\\WINDOWS\\FUZZ.INI",
                                                   reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ReadWithBuffers(file, section, key, bufferSize);
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file);
    ReadWithBuffers(file, section, key, bufferSize);
    WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
    return 0;
}

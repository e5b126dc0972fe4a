// HELPLAUNCH's command line: any line names a topic or none, the topic's words fit
// their buffers, and finding its help file stays within MAX_PATH.
#include <cstring>
#include <string>

#include <win32/win32.h>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "help_file_search.h"
#include "path_text.h"
#include "topic_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    w95::fuzz::MachineRoot();
    std::string line(reinterpret_cast<const char*>(data), size);
    HELP_TOPIC topic;
    if (!ParseTopicReference(line.c_str(), &topic)) return 0;
    FUZZ_CHECK(std::strlen(topic.szContext) < sizeof topic.szContext);
    FUZZ_CHECK(std::strlen(topic.szHelpFile) < sizeof topic.szHelpFile);

    char helpPath[MAX_PATH];
    if (FindHelpFile("C:\\Program Files\\Mendwell", topic.szHelpFile, helpPath))
        FUZZ_CHECK(std::strlen(helpPath) < sizeof helpPath);
    if (JoinPath(helpPath, {"C:\\Program Files\\Mendwell", "\\", topic.szHelpFile}))
        FUZZ_CHECK(std::strlen(helpPath) < sizeof helpPath);
    return 0;
}

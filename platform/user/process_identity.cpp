#include "user/process_identity.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace w95::user {

unsigned long long ProcessStartTime(DWORD processId) {
    std::ifstream in("/proc/" + std::to_string(processId) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; the fields after it are plain.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string state, skipped;
    fields >> state;
    if (state.empty() || state == "Z" || state == "X") return 0;
    // Field 22 is the start time; the state was field 3.
    for (int field = 4; field < 22; ++field) fields >> skipped;
    unsigned long long start = 0;
    fields >> start;
    return start;
}

}  // namespace w95::user

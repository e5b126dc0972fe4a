// Answers profile queries about one file in a process of its own: PROFREAD FILE QUERY...,
// each query as the arguments ToArguments gives; one answer per line.
#include <cstdio>

#include "profile_query.h"

int main(int argc, char** argv) {
    if (argc < 2 || (argc - 2) % w95::kArgumentsPerQuery != 0) return 2;
    for (int at = 2; at < argc; at += w95::kArgumentsPerQuery)
        std::printf("%s\n", w95::AnswerOf(w95::FromArguments(argv + at), argv[1]).c_str());
    return 0;
}

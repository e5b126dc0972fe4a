// A fresh machine for a benchmark, with W95_MACHINE pointing at it, removed afterwards.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/w95/machine_builder.h"

class BenchMachine {
public:
    BenchMachine() {
        char pattern[] = "/tmp/w95-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        m_root = pattern;
        std::string error;
        if (!w95::CreateMachine(m_root, {}, error)) {
            std::cerr << "cannot make a machine: " << error << "\n";
            std::abort();
        }
        setenv("W95_MACHINE", m_root.c_str(), 1);
    }
    ~BenchMachine() {
        unsetenv("W95_MACHINE");
        std::filesystem::remove_all(m_root);
    }
    BenchMachine(const BenchMachine&) = delete;
    BenchMachine& operator=(const BenchMachine&) = delete;

    // The host path of a file in the machine's Windows directory.
    std::string WindowsFile(const std::string& name) const { return m_root + "/C/WINDOWS/" + name; }

private:
    std::string m_root;
};

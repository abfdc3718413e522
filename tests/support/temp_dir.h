#pragma once
// A fresh folder for one test, named after it, removed with everything in it at the end.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace qmtest {

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix = "qm") {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? info->name() : "t";
        for (char& c : name)
            if (c == '/') c = '_'; // parameterised tests
        path = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(const std::string& rel) const { return path / rel; }
};

} // namespace qmtest

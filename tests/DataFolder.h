#pragma once
// A fresh persistent data folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Files.h"

class DataFolder {
public:
    DataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's names hold slashes ("Scenes/LayoutTest", "Case/3"): one folder
        // still, or removing it would leave the outer folder behind in the temporary directory.
        std::string name = "bakeshop-data-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::string error;
        EXPECT_TRUE(engine::Application::SetPersistentDataPath(path_, error)) << error;
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

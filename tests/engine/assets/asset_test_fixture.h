/*
 * Gives a test its own asset folder, a runtime that reads from it and a log capture. The
 * constructor creates the folder before making it the asset root; a test then writes files, loads
 * them and reads errors back from the capture.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

// A runtime whose asset folder is a fresh temporary directory; tests write the files they
// need into it. The console log is muted: tests read errors from a capture.
class AssetTest : public ::testing::Test {
  protected:
    AssetTest() {
        static std::atomic<int> counter{0};
        // The process id keeps test processes that run at once apart, and the counter does so for
        // fixtures within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("ragdoll_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        assets().setRoot(dir_);
        engine::Log::setConsoleEnabled(false);
    }
    ~AssetTest() override {
        engine::Log::setConsoleEnabled(true);
        std::error_code ec;
        // Failure goes into ec instead of being thrown, as an exception leaving a destructor would
        // end the process.
        std::filesystem::remove_all(dir_, ec);
    }

    void write(const std::string& path, const std::string& text) {
        std::filesystem::path full = dir_ / path;
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a load that follows.
        std::ofstream(full, std::ios::binary) << text;
    }
    engine::Assets& assets() { return rt.system<engine::Assets>(); }
    std::shared_ptr<const engine::ObjectTemplate> load(const std::string& path) {
        return assets().loadTemplate(path);
    }
    int errorLines() {
        int n = 0;
        for (auto& line : cap->lines()) n += line.level == engine::LogLevel::Error;
        return n;
    }
    std::string errorText() {
        std::string all;
        for (auto& line : cap->lines()) all += line.text + "\n";
        return all;
    }

    // Members are destroyed in reverse order, so the capture, declared before rt, outlives the
    // runtime.
    engine::ScopedLogCapture cap;
    std::filesystem::path dir_;
    engine::Runtime rt;
};

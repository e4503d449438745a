#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// The loaders read files; each input is written to a scratch file of this process first.
inline std::filesystem::path writeFuzzFile(const uint8_t* data, size_t size, const char* name) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ragdoll-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p;
}

// A fresh folder of the test's own under the temporary folder ($TMPDIR, else /tmp) for tests
// that need real files, removed with everything in it. Its name is unique to the process and
// the moment, so runs of the suite side by side on one machine never share a file.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace sw::test {

struct TempFolder {
    std::string path;
    // `what` only names the folder for whoever finds one left by a killed run.
    explicit TempFolder(const std::string& what = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("skywarden-" + what + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string get(const std::string& name) const {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace sw::test

// Parameterised tests name their cases and print their parameters readably, so that a failing
// case says which one it is ("Scene2Level40", "level 40: 12 enemies ..."), not "/3" or
// "16-byte object <D6-EE ...>".

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

// This test program's own list of tests, with each case's parameter as gtest prints it.
std::string ListOfTests() {
    std::string out;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FILE* pipe = popen(("'" + self + "' --gtest_list_tests 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

TEST(ParameterNamesTest, EveryCaseHasANameAndAReadableParameter) {
    const std::string list = ListOfTests();
    ASSERT_NE(list.find("GetParam()"), std::string::npos) << "no parameterised tests listed:\n" << list;
    const std::regex unnamed(R"(/(Case)?[0-9]+$)");
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("GetParam()") == std::string::npos) continue;
        const std::string name = line.substr(0, line.find("  #"));
        EXPECT_FALSE(std::regex_search(name, unnamed)) << "a case named by its number: " << line;
        EXPECT_EQ(line.find("-byte object"), std::string::npos) << "a parameter printed as bytes: " << line;
    }
}

} // namespace

// longshot-headless: the whole game with no window, played by a script.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/Driver.h"
#include "app/host/GameHost.h"

namespace {

int Run(int argc, char** argv) {
    std::string error;
    auto parsed = headless::ParseCommandLine(argc, argv, error);
    if (!parsed) {
        std::cerr << "longshot-headless: " << error << "\n" << headless::kUsage << "(--help lists the options)\n";
        return 2;
    }
    if (parsed->help) {
        std::cout << headless::HelpText();
        return 0;
    }
    for (const std::string& note : parsed->notes) std::cerr << "longshot-headless: " << note << "\n";
    std::ifstream file;
    if (!parsed->script.empty()) {
        std::error_code ec;
        // A folder opens as a stream that reads nothing, which would pass as an empty script.
        if (std::filesystem::is_directory(parsed->script, ec)) {
            std::cerr << "longshot-headless: the script " << parsed->script << " is a folder, not a file\n";
            return 2;
        }
        file.open(parsed->script);
        if (!file) {
            std::cerr << "longshot-headless: cannot read the script " << parsed->script << "\n";
            return 2;
        }
    }
    host::GameHost host(parsed->host);
    if (!host.Boot()) {
        std::cerr << "longshot-headless: " << host.BootError() << "\n";
        return 2;
    }
    headless::Driver driver(host, std::cout, std::cerr);
    const auto status = parsed->script.empty() ? driver.Run(std::cin, "<stdin>") : driver.Run(file, parsed->script);
    return static_cast<int>(status);
}

} // namespace

// Whatever escapes the game ends the run as a script error with one line, never an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "longshot-headless: stopped by an unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "longshot-headless: stopped by an unexpected error of unknown type\n";
    }
    return 2;
}

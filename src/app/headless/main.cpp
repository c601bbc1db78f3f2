// longshot-headless: the whole game with no window, played by a script.
#include <fstream>
#include <iostream>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/Driver.h"
#include "app/headless/GameHost.h"

int main(int argc, char** argv) {
    std::string error;
    auto parsed = headless::ParseCommandLine(argc, argv, error);
    if (!parsed) {
        std::cerr << "longshot-headless: " << error << "\n" << headless::kUsage;
        return 2;
    }
    if (parsed->help) {
        std::cout << headless::kUsage;
        return 0;
    }
    std::ifstream file;
    if (!parsed->script.empty()) {
        file.open(parsed->script);
        if (!file) {
            std::cerr << "longshot-headless: cannot read the script " << parsed->script << "\n";
            return 2;
        }
    }
    headless::GameHost host(parsed->host);
    if (!host.Boot()) {
        std::cerr << "longshot-headless: the first scene could not be loaded\n";
        return 2;
    }
    headless::Driver driver(host, std::cout, std::cerr);
    const auto status = parsed->script.empty() ? driver.Run(std::cin, "<stdin>") : driver.Run(file, parsed->script);
    return static_cast<int>(status);
}

#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace backend {

struct AdminOptions {
  std::string store;    // as for serve; empty: SQLite in the data folder
  std::string content;  // empty: the data folder + "/content"
  std::string data;     // empty: the default data folder
};

// Runs one admin command (title-data set|get, content put, statistics list|reset, player show) on
// the store directly. Returns 0 on success; 2 with one line on err otherwise.
int RunAdmin(const AdminOptions& options, const std::vector<std::string>& command, std::ostream& out,
             std::ostream& err);

}  // namespace backend

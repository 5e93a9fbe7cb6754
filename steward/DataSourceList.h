#pragma once

#include <set>
#include <string>

// The names of the data sources the driver manager knows (user and system data sources).
std::set<std::string> DataSourceNames();

#pragma once
// Where printed pages go, chosen with --printer before the screen starts.
#include <string>

// "" for the default choice.
void ConfigurePrinter(const std::string& destination);

#pragma once

#include "clirequest.h"

namespace station::cli {

inline constexpr int LineFaultStatus = 1;

// Carries out request on its line, printing each reading to standard output as it comes and a
// line fault to standard error. Gives the exit status.
int run(const Request &request);

} // namespace station::cli

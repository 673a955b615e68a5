// SPDX-License-Identifier: GPL-3.0-or-later
// A byte count as people read it: "512 B", "1.5 KB", "3.2 MB".
#pragma once

#include <string>

// `bytes` in B (whole), KB, MB or GB (one decimal), by powers of 1024.
std::string SizeText(double bytes);

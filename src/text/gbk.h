// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own texts are written in UTF-8 source; inside the program they are GBK.
#pragma once

#include <string>
#include <string_view>

// GBK form of a UTF-8 literal, e.g. Gbk("错误的URL").
std::string Gbk(std::string_view utf8);

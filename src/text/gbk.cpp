// SPDX-License-Identifier: GPL-3.0-or-later
// GBK form of the program's own UTF-8 texts.
#include "text/gbk.h"

#include "text/codepage.h"

std::string Gbk(std::string_view utf8)
{
    return codepage::Utf8ToGbk(std::string(utf8));
}

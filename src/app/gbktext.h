// SPDX-License-Identifier: GPL-3.0-or-later
// The edge between the program's GBK texts and the widgets' Unicode strings.
#pragma once

#include "text/codepage.h"

#include <QString>

#include <string>

inline QString gbkToQt(const std::string& gbk)
{
    return QString::fromStdString(codepage::GbkToUtf8(gbk));
}

inline std::string qtToGbk(const QString& text)
{
    return codepage::Utf8ToGbk(text.toStdString());
}

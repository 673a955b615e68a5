// GBK form of the program's own UTF-8 texts.
#include "text/gbk.h"

#include "platform/codepage.h"

std::string Gbk(std::string_view utf8)
{
    return codepage::Utf8ToGbk(std::string(utf8));
}

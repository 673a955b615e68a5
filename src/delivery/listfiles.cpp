// List files and the names they are written under.
#include "delivery/listfiles.h"

#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "text/asciicase.h"
#include "text/gbksearch.h"
#include "text/trim.h"

namespace {

constexpr size_t kNameMax = 255;

// Cuts a GBK text at a character boundary so that its UTF-8 form fits `limit` bytes.
std::string CutToUtf8Length(const std::string& gbk, size_t limit)
{
    if (codepage::GbkToUtf8(gbk).size() <= limit)
        return gbk;
    std::string cut;
    size_t utf8Size = 0;
    for (size_t i = 0; i < gbk.size();) {
        const size_t width = GbkCharWidth(gbk, i);
        const std::string piece = gbk.substr(i, width);
        const size_t pieceSize = codepage::GbkToUtf8(piece).size();
        if (utf8Size + pieceSize > limit)
            break;
        cut += piece;
        utf8Size += pieceSize;
        i += width;
    }
    return cut;
}

} // namespace

std::string SafeName(const std::string& text)
{
    return GbkReplaceChars(text, "?\\/:*<>|\"", '_');
}

std::string SafeComponent(const std::string& text, size_t reserve)
{
    std::string name = Trim(SafeName(text));
    for (char& c : name) {
        if (c == '\0')
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name = std::string(name.size() + 1, '_');
    return CutToUtf8Length(name, kNameMax - std::min(reserve, kNameMax - 1));
}

std::string LinkLinesText(const TextList& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void WriteChapterList(const std::string& saveFolder, const std::string& title,
                      const std::string& chapter, const TextList& pageLinks, bool cancelled)
{
    if (cancelled || pageLinks.empty())
        return;
    const std::string lstFolder = saveFolder + "lst";
    const std::string titleFolder = lstFolder + "/" + SafeComponent(title);
    files::MakeFolder(lstFolder);
    files::MakeFolder(titleFolder);
    try {
        files::WriteWholeFile(titleFolder + "/" + SafeComponent(chapter, 4) + ".lst", LinkLinesText(pageLinks));
    } catch (const FileError&) {
        // One chapter that cannot be written does not stop the others.
    }
}

void WriteMergedList(const std::string& saveFolder, const std::string& title, const TextList& allLinks)
{
    files::WriteWholeFile(saveFolder + SafeName(title) + ".lst", LinkLinesText(allLinks));
}

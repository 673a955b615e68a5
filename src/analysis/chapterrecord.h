// SPDX-License-Identifier: GPL-3.0-or-later
// One collected chapter as every delivery takes it: its pictures and what they must be fetched with.
#pragma once

#include <string>
#include <vector>

using TextList = std::vector<std::string>;

// All texts are GBK.
struct ChapterRecord {
    std::string name;     // the trimmed text of its entry in the chapter list
    int place = 0;        // that entry's index in the list (newest first)
    std::string folder;   // what its pictures' folder is named after: the start its renamed
                          // pictures share before "_" and the page number
    TextList links;       // link lines as list files hold them ("?/" + name when renaming)
    TextList fileNames;   // each link's picture file name, parallel to links
    std::string referer;  // sent with its pictures
    std::string cookie;   // sent as "Cookie: …" with its pictures when not empty
};

using ChapterRecords = std::vector<ChapterRecord>;

// The link lines of every record, in order.
inline TextList LinkLines(const ChapterRecords& records)
{
    TextList lines;
    for (const ChapterRecord& record : records)
        lines.insert(lines.end(), record.links.begin(), record.links.end());
    return lines;
}

// How many pictures the records hold.
inline size_t PictureCount(const ChapterRecords& records)
{
    size_t count = 0;
    for (const ChapterRecord& record : records)
        count += record.links.size();
    return count;
}

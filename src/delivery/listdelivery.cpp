// SPDX-License-Identifier: GPL-3.0-or-later
// List-file and clipboard deliveries.
#include "delivery/listdelivery.h"

#include "drivers/linkcollection.h"
#include "drivers/stop.h"
#include "delivery/listfiles.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/gbk.h"

namespace {

void Finish(MainView& view, const char* text, StatusColour colour)
{
    view.state().ClearCollected();
    view.setStatus(Gbk(text), colour);
    view.setBusy(false);
}

} // namespace

// Wraps `watch` in separate mode so that each chapter's list file is written as soon as that
// chapter is collected. Merged mode writes one file after the whole collection.
void MakeListFiles(MainView& view, const ChapterSink& watch)
{
    if (!AnyChapterTicked(view))
        return;
    SharedState& state = view.state();
    ChapterSink chapterFiles = watch;
    if (view.separateLists()) {
        // Captures by reference. `state.CancelFlag` is read at each call, so a chapter collected
        // after a cancel writes no file.
        chapterFiles = [&](const ChapterRecord& chapter) {
            if (watch)
                watch(chapter);
            WriteChapterList(view.saveFolder(), view.title(), chapter.name, chapter.links, state.CancelFlag);
        };
    }
    try {
        CollectLinks(view, chapterFiles);
    } catch (const FileError&) {
        // A chapter folder that cannot be created: CollectLinks has ended the busy state.
        Finish(view, "导出图片连接出错", StatusColour::Failure);
        return;
    }
    // When the operation has ended, it returns before any status is set.
    if (OperationEnded(view))
        return;
    const TextList lines = LinkLines(state.CollectedChapters);
    // The merged file is written only when links exist. A FileError from the write falls through
    // to the failure status below.
    if (!view.separateLists() && !lines.empty()) {
        try {
            WriteMergedList(view.saveFolder(), view.title(), lines);
            return Finish(view, "导出图片连接完成", StatusColour::Success);
        } catch (const FileError&) {
            // Reported below like a list without links.
        }
    }
    // Separate mode reports success here, because WriteChapterList swallows its own file-write
    // errors.
    if (view.separateLists())
        Finish(view, "导出图片连接完成", StatusColour::Success);
    else
        Finish(view, "导出图片连接出错", StatusColour::Failure);
}

void CopyLinksToClipboard(MainView& view)
{
    if (!AnyChapterTicked(view))
        return;
    SharedState& state = view.state();
    CollectLinks(view);
    if (OperationEnded(view))
        return;
    const TextList lines = LinkLines(state.CollectedChapters);
    // The clipboard gets the CR LF text converted from GBK to UTF-8. No links, or a refused
    // clipboard, reports failure.
    if (!lines.empty() && view.setClipboardText(codepage::GbkToUtf8(LinkLinesText(lines))))
        return Finish(view, "复制到剪贴板完成", StatusColour::Success);
    Finish(view, "复制到剪贴板出错", StatusColour::Failure);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The two plain-text deliveries: list files and the clipboard.
#pragma once

#include "drivers/linkcollection.h"
#include "drivers/mainview.h"

// The list-file button: collects the ticked chapters' links and writes the merged list file,
// or one list file per chapter in separate mode. Reports in the status line; a folder that
// cannot be created is reported and ends the busy state too. `watch`, when given, sees each
// chapter's links as they are collected.
void MakeListFiles(MainView& view, const ChapterSink& watch = nullptr);
// The clipboard button: collects the links and puts them on the clipboard.
void CopyLinksToClipboard(MainView& view);

// SPDX-License-Identifier: GPL-3.0-or-later
// All text helpers the site scrapers share, in one include.
#pragma once

#include "text/base64.h"
#include "text/between.h"
#include "text/hextext.h"
#include "text/pictureurl.h"
#include "text/split.h"
#include "text/unshift.h"
#include "text/urlencode.h"

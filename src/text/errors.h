// SPDX-License-Identifier: GPL-3.0-or-later
// The error types the program raises by design; each command catches them in one place.
#pragma once

#include <stdexcept>
#include <string>

// Base of every error Inkreel raises on purpose.
struct InkreelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text that should hold a number or hex digits does not; the message names the bad input.
struct ConversionError : InkreelError {
    using InkreelError::InkreelError;
};

// A stored pattern that is not hex text ("Error: not a Hex String"), or a pattern that does not compile.
struct PatternError : InkreelError {
    using InkreelError::InkreelError;
};

// A file that cannot be read or written; the message names the path.
struct FileError : InkreelError {
    using InkreelError::InkreelError;
};

// A chapter whose pages claim what cannot be (millions of pictures): that chapter is given up,
// the others are still collected.
struct ChapterError : InkreelError {
    using InkreelError::InkreelError;
};

// A failed HTTP request. status is the response status, or -1 when no response came
// (connection failure, time-out, abort).
struct HttpError : InkreelError {
    HttpError(const std::string& what, int status) : InkreelError(what), status(status) {}
    int status;
};

// A page larger than the program holds in memory, as sent or once its gzip body is inflated. Not
// retried: asking again brings the same page.
struct PageTooLargeError : HttpError {
    explicit PageTooLargeError(const std::string& what) : HttpError(what, -1) {}
};

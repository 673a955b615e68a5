// The file name of a picture as the link lines and the downloads name it.
#pragma once

#include <string>

// The picture's file name: the text after the last "/", ".pic" made ".jpg", trimmed. Never fails.
std::string PictureFileName(const std::string& link);

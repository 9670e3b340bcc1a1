// The program's texts and the system's UTF-16, converted explicitly. The
// program's byte texts are GB18030 on every Windows: the Chinese code page
// (936) for the characters it has, and GB18030's four-byte codes for every
// other character, so that a path or a pasted text in any language fits and
// the pair rule still walks it. Nothing goes through the system's code page.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A byte that forms no character becomes U+FFFD.
std::wstring WideText(std::string_view text);

// Never fails: a character that code page 936 lacks takes its four-byte code.
// A lone surrogate becomes "?".
std::string ProgramText(std::wstring_view wide);

// The name a byte text got from the ANSI functions of an earlier version: its
// bytes read in the system's code page, as a program text.
std::string SystemCodePageReading(std::string_view bytes);

}  // namespace platform

// Text helpers shared by the controls: mnemonic prefixes and the layout of lines.
#pragma once

#include <vector>

#include "platform/base/CString.h"

class CDC;

// The caption without its '&' markers ("&&" stays as one '&').
CString StripMnemonic(const CString& text);
// Splits at line breaks; with `wrap`, also breaks lines between words to fit `width` pixels, and
// with WordsAndInsideWords inside a word that is wider than the line.
enum class Wrap { No, Words, WordsAndInsideWords };
std::vector<CString> LayoutLines(const CDC& dc, const CString& text, int width, Wrap wrap);

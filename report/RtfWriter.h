#pragma once

#include "report/Document.h"

#include <string>

namespace tallimo {

// The document as one RTF document, in plain ASCII: a font table with the document's
// font, a colour table of the colours used, and every paragraph with its alignment and
// every run with its colour, size and styles. Every other character is escaped.
std::string WriteRtf(const Document& document);

} // namespace tallimo

#include "report/Document.h"

namespace tallimo {

std::string Paragraph::text() const {
    std::string joined;
    for (const TextRun& run : runs)
        joined += run.text;
    return joined;
}

} // namespace tallimo

/*
 * Reads a double with the library's from_chars where it has one, else with strtod after narrowing
 * the text to what from_chars accepts. Both ways report a position in the caller's range.
 */
#include "platform/engine/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

std::from_chars_result NumberText::ReadDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return ReadDoubleWithStrtod(first, last, value);
#endif
}

std::from_chars_result NumberText::ReadDoubleWithStrtod(const char* first, const char* last,
                                                        double& value) {
    // strtod needs a terminating null, which the range need not have; the copy supplies it at
    // last.
    std::string text(first, last);
    // from_chars takes a minus sign, then digits, a point, "inf" or "nan": strtod's blanks,
    // plus sign and hexadecimal are refused, a "0x" being read as the 0 alone.
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const char lead = start < text.size() ? static_cast<char>(std::tolower(text[start])) : '\0';
    if (!(std::isdigit(static_cast<unsigned char>(lead)) || lead == '.' || lead == 'i' ||
          lead == 'n')) {
        return {first, std::errc::invalid_argument};
    }
    // "-0x1F" is cut to "-0", so the result points at the x.
    if (lead == '0' && start + 1 < text.size() && std::tolower(text[start + 1]) == 'x') {
        text.resize(start + 1);
    }
    char* stop = nullptr;
    // strtod does not clear errno on success, so an older ERANGE would look like this call's.
    errno = 0;
    const double read = std::strtod(text.c_str(), &stop);
    const std::ptrdiff_t used = stop - text.c_str();
    // A lone "." or "n" passes the check on the lead but converts nothing.
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + used, std::errc::result_out_of_range};
    }
    value = read;
    return {first + used, std::errc()};
}

/*
 * Keeps the wording that the address check, the download and the commands return as their errors.
 * The texts reach the caller unchanged, so an edit here changes what the user reads. Only the
 * server error is put together at run time.
 */
#pragma once
// The texts the user sees for calendar feed failures, word for word.
#include <string>

namespace lumora::feedmsg {

inline constexpr const char* kNotAnAddress =
    "That doesn't look like a calendar address \u2014 paste the whole link from your calendar app "
    "(Google: Settings \u2192 \u201cSecret address in iCal format\u201d, usually ending in .ics).";
inline constexpr const char* kIncomplete = "That calendar address looks incomplete.";
inline constexpr const char* kUnreachable =
    "Couldn't reach the calendar server. Check your internet connection and try again.";
// Chosen for status 401 and 403.
inline constexpr const char* kNoLongerValid =
    "The calendar said this address is no longer valid. In Google Calendar, copy a fresh Secret "
    "address and reconnect.";
inline constexpr const char* kNotFound =
    "The calendar address wasn't found (404). Double-check you copied the full Secret address.";
// Covers error statuses without a text of their own: 503 gives "The calendar server returned an
// error (503). Try again in a minute."
inline std::string serverError(long status) {
    return "The calendar server returned an error (" + std::to_string(status) +
           "). Try again in a minute.";
}
// Used both when the body could not be received and when its bytes are not valid UTF-8.
inline constexpr const char* kNotText = "The calendar feed couldn't be read as text.";
inline constexpr const char* kTooLarge = "The calendar feed is too large to load.";
inline constexpr const char* kNotCalendar =
    "That address didn't return calendar data. Make sure it's the 'Secret address in iCal "
    "format' (ends in .ics).";
inline constexpr const char* kNotConnected = "No calendar is connected.";

}  // namespace lumora::feedmsg

/*
 * Matches names against masks in which "*" stands for any run of characters and "?" for one UTF-8
 * character. Setting a mask splits it at its stars into segments, which are kept until a different
 * mask is set. A mask without stars is compared against the whole name; otherwise the segments are
 * placed from left to right, each in the text its predecessor left over. The free function at the
 * end runs this on one shared object under a lock, ignoring ASCII case.
 */
#include "rtl/TWildCard.h"

#include <mutex>

#include "rtl/TextRules.h"

namespace qev {

namespace {

// The end of segment matched at text[at], "?" taking one whole UTF-8 character; npos when the
// segment does not match there.
std::size_t MatchEnd(std::string_view segment, std::string_view text, std::size_t at) {
    for (const char m : segment) {
        if (at >= text.size()) return std::string_view::npos;
        if (m == '?') {
            at += Utf8CharLength(text[at]);
            // A character cut off at the end of the text is not accepted as a match for "?".
            if (at > text.size()) return std::string_view::npos;
        } else if (m != text[at++]) {
            return std::string_view::npos;
        }
    }
    return at;
}

// UTF-8 continuation bytes have the form 10xxxxxx; a match must not start on one, or "?" could
// take part of a character. The end of the text counts as a start.
bool IsCharStart(std::string_view text, std::size_t at) {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

std::string CollapseStars(std::string_view mask) {
    std::string r;
    r.reserve(mask.size());
    for (char c : mask)
        if (!(c == '*' && !r.empty() && r.back() == '*')) r += c;
    return r;
}

// Returns the 1-based start of the leftmost match, or 0 for none; end, when given, receives the
// 0-based offset behind it. The extra loop condition lets an empty segment match an empty text at
// 1.
std::size_t FindMaskSegment(std::string_view segment, std::string_view text, std::size_t* end) {
    for (std::size_t at = 0; at < text.size() || (at == 0 && segment.empty()); ++at) {
        if (!IsCharStart(text, at)) continue;
        const std::size_t e = MatchEnd(segment, text, at);
        if (e == std::string_view::npos) continue;
        if (end) *end = e;
        return at + 1;
    }
    return 0;
}

void TWildCard::SetMask(std::string_view mask) {
    if (mask == Mask) return;
    Mask = mask;
    SegmentCount = 0;
    tooManySegments_ = false;
    for (auto& s : Segments) s.clear();

    std::string copy = CollapseStars(mask);
    std::size_t pos = 0;
    int count = 0;
    auto add = [&](std::string seg) {
        ++count;
        // Segments beyond the array are counted but not stored, which is how the overflow is
        // noticed below.
        if (count <= kMaxSegments) Segments[static_cast<std::size_t>(count - 1)] = std::move(seg);
    };
    // A leading star stores an empty first segment, so the first literal is not tied to the start
    // of the name. A trailing star leaves an empty last one in the same way: "*a*" gives "", "a",
    // "", while "a*b" gives just "a", "b".
    if (!copy.empty() && copy[0] == '*') {
        ++pos;
        add(std::string());
    }
    while (pos < copy.size()) {
        if (copy[pos] == '*') ++pos;
        std::size_t star = copy.find('*', pos);
        if (star == std::string::npos) star = copy.size();
        add(copy.substr(pos, star - pos));
        pos = star;
    }
    if (count > kMaxSegments) {
        // With segments missing the mask would accept too much, so MatchSegments refuses every
        // name instead.
        tooManySegments_ = true;
        count = kMaxSegments;
    }
    SegmentCount = count;
}

bool TWildCard::HasNoStar() const {
    // "*" is included because MatchSimple answers it directly; "**" is not, and matches everything
    // through its single empty segment.
    return Mask == "*" || Mask.empty() || Mask.find('*') == std::string::npos;
}

bool TWildCard::MatchSimple() const {
    if (Mask == "*" || Mask.empty()) return true;
    return MatchSameLength();
}

bool TWildCard::MatchSameLength() const {
    const std::string name = CaseSensitive ? Name : UpperCaseAscii(Name);
    const std::string mask = CaseSensitive ? Mask : UpperCaseAscii(Mask);
    // The match must end exactly at the end of the name. "a?c" fits "aéc", where "?" takes the two
    // bytes of "é" and the end is 4; it does not fit "abcd", where the match ends at 3.
    return MatchEnd(mask, name, 0) == name.size();
}

bool TWildCard::MatchSegments() const {
    if (tooManySegments_) return false;
    std::string rest = CaseSensitive ? Name : UpperCaseAscii(Name);
    for (int k = 1; k <= SegmentCount; ++k) {
        const std::string& raw = GetSegment(k);
        if (raw.empty()) continue;
        const std::string seg = CaseSensitive ? raw : UpperCaseAscii(raw);
        if (k == 1) {
            const std::size_t e = MatchEnd(seg, rest, 0);
            if (e == std::string_view::npos) return false;
            // Removing the matched text keeps segments from overlapping: "ab*ba" does not match
            // "aba", because only "a" is left for "ba".
            rest.erase(0, e);
        } else if (k == SegmentCount) {
            // The segment must end the name: one start fits its characters to the last ones.
            bool found = false;
            for (std::size_t at = 0; !found && at < rest.size(); ++at)
                found = IsCharStart(rest, at) && MatchEnd(seg, rest, at) == rest.size();
            if (!found) return false;
            rest.clear();
        } else {
            std::size_t e = 0;
            // Taking the leftmost match leaves the most text for later segments, so no
            // backtracking is needed: for "a*b*c" on "abxbc" the first "b" is taken and "c" still
            // ends the remaining "xbc".
            if (FindMaskSegment(seg, rest, &e) == 0) return false;
            rest.erase(0, e);
        }
    }
    return true;
}

bool TWildCard::Matches() const {
    if (HasNoStar()) return MatchSimple();
    return MatchSegments();
}

bool MatchesMask(std::string_view mask, std::string_view name) {
    // The lock covers setting and matching together, since another thread could otherwise change
    // the mask in between. Repeated calls with the same mask reuse its segments.
    static std::mutex lock;
    static TWildCard shared;
    std::lock_guard<std::mutex> guard(lock);
    shared.SetCaseSensitive(false);
    shared.SetMask(mask);
    shared.SetName(name);
    return shared.Matches();
}

}  // namespace qev

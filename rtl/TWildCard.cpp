#include "rtl/TWildCard.h"

#include <mutex>

namespace qev {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCopy(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = Upper(c);
    return r;
}

}  // namespace

std::string CollapseStars(std::string_view mask) {
    std::string r;
    r.reserve(mask.size());
    for (char c : mask)
        if (!(c == '*' && !r.empty() && r.back() == '*')) r += c;
    return r;
}

std::size_t FindMaskSegment(std::string_view segment, std::string_view text) {
    if (segment.size() > text.size()) return 0;
    for (std::size_t at = 0; at + segment.size() <= text.size(); ++at) {
        bool ok = true;
        for (std::size_t i = 0; ok && i < segment.size(); ++i)
            ok = segment[i] == '?' || segment[i] == text[at + i];
        if (ok) return at + 1;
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
        if (count <= kMaxSegments) Segments[static_cast<std::size_t>(count - 1)] = std::move(seg);
    };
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
        tooManySegments_ = true;
        count = kMaxSegments;
    }
    SegmentCount = count;
}

bool TWildCard::HasNoStar() const {
    return Mask == "*" || Mask.empty() || Mask.find('*') == std::string::npos;
}

bool TWildCard::MatchSimple() const {
    if (Mask == "*" || Mask.empty()) return true;
    return MatchSameLength();
}

bool TWildCard::MatchSameLength() const {
    if (Mask.size() != Name.size()) return false;
    for (std::size_t i = 0; i < Mask.size(); ++i) {
        const char m = Mask[i];
        if (m == '?') continue;
        if (CaseSensitive ? m != Name[i] : Upper(m) != Upper(Name[i])) return false;
    }
    return true;
}

bool TWildCard::MatchSegments() const {
    if (tooManySegments_) return false;
    std::string rest = CaseSensitive ? Name : UpperCopy(Name);
    for (int k = 1; k <= SegmentCount; ++k) {
        const std::string& raw = GetSegment(k);
        if (raw.empty()) continue;
        const std::string seg = CaseSensitive ? raw : UpperCopy(raw);
        if (k == 1) {
            if (rest.size() < seg.size() ||
                FindMaskSegment(seg, std::string_view(rest).substr(0, seg.size())) == 0)
                return false;
            rest.erase(0, seg.size());
        } else if (k == SegmentCount) {
            if (rest.size() < seg.size() ||
                FindMaskSegment(seg, std::string_view(rest).substr(rest.size() - seg.size())) == 0)
                return false;
            rest.clear();
        } else {
            const std::size_t at = FindMaskSegment(seg, rest);
            if (at == 0) return false;
            rest.erase(0, at - 1 + seg.size());
        }
    }
    return true;
}

bool TWildCard::Matches() const {
    if (HasNoStar()) return MatchSimple();
    return MatchSegments();
}

bool MatchesMask(std::string_view mask, std::string_view name) {
    static std::mutex lock;
    static TWildCard shared;
    std::lock_guard<std::mutex> guard(lock);
    shared.SetCaseSensitive(false);
    shared.SetMask(mask);
    shared.SetName(name);
    return shared.Matches();
}

}  // namespace qev

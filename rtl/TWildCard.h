// File-name wildcards, the one matcher of the system: "*" matches any run of characters, "?" any
// one character (a whole UTF-8 sequence, so "?.txt" matches "é.txt"). Matching ignores the case of
// ASCII letters unless CaseSensitive is set. A mask of more than 20 segments matches nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qev {

class TWildCard {
public:
    static constexpr int kMaxSegments = 20;

    TWildCard() = default;

    // Splits the mask into its star-separated segments; the same mask again does nothing. A mask
    // of more than kMaxSegments segments matches nothing.
    void SetMask(std::string_view mask);
    void SetName(std::string_view name) { Name = name; }
    void SetCaseSensitive(bool value) { CaseSensitive = value; }
    bool Matches() const;

    int GetSegmentCount() const { return SegmentCount; }
    // 1-based, as the segments are numbered.
    const std::string& GetSegment(int index) const {
        return Segments[static_cast<std::size_t>(index - 1)];
    }
    bool IsMaskTooLong() const { return tooManySegments_; }

    bool CaseSensitive = false;
    std::string Mask = "*";
    std::string Name;
    int SegmentCount = 0;
    std::array<std::string, kMaxSegments> Segments;

private:
    bool HasNoStar() const;
    bool MatchSimple() const;
    bool MatchSameLength() const;
    bool MatchSegments() const;

    bool tooManySegments_ = false;
};

// Every run of "*" made one "*".
std::string CollapseStars(std::string_view mask);
// 1-based byte position of the first place in text where segment matches ("?" matching any one
// character), 0 when there is none. end (optional) receives the byte position after the match.
std::size_t FindMaskSegment(std::string_view segment, std::string_view text,
                            std::size_t* end = nullptr);

// Case-insensitive match on one shared wildcard, which keeps its last mask split.
bool MatchesMask(std::string_view mask, std::string_view name);

}  // namespace qev

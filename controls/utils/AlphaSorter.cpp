#include "controls/utils/AlphaSorter.h"

#include <algorithm>
#include <array>

namespace qev {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
}

// Byte-wise, only a..z folded; the first difference decides, a proper prefix is smaller.
int FoldedCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = static_cast<int>(Fold(a[i])) - static_cast<int>(Fold(b[i]));
        if (d != 0) return d;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The next chunk of a text whose blanks do not count: the longest run of digits or of other
// characters. A digit chunk is its last eight digits with leading zeros; another chunk is its
// stretch of the text, read without its blanks. Nothing is copied but the eight digits.
struct Chunk {
    bool digits = false;
    std::array<char, 8> number{};
    std::string_view raw;  // non-digit chunks: the stretch, blanks included
    bool empty = true;
};

void Cut(std::string_view s, std::size_t& pos, Chunk& chunk) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    chunk.empty = pos >= s.size();
    chunk.digits = !chunk.empty && IsDigit(s[pos]);
    if (chunk.digits) chunk.number.fill('0');
    const std::size_t begin = pos;
    std::size_t last = pos;  // one past the last non-blank of the chunk
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == ' ') continue;
        if (IsDigit(c) != chunk.digits) break;
        last = pos + 1;
        if (chunk.digits) {
            std::copy(chunk.number.begin() + 1, chunk.number.end(), chunk.number.begin());
            chunk.number.back() = c;
        }
    }
    chunk.raw = s.substr(begin, last - begin);
    pos = last;
}

// The bytes of a chunk as compared: a digit chunk's eight digits, or its stretch without blanks.
class ChunkBytes {
public:
    explicit ChunkBytes(const Chunk& c)
        : text_(c.digits ? std::string_view(c.number.data(), c.number.size()) : c.raw),
          skipBlanks_(!c.digits) {}
    bool Next(char& out) {
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (skipBlanks_ && c == ' ') continue;
            out = c;
            return true;
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool skipBlanks_;
};

int ChunkCompare(const Chunk& a, const Chunk& b) {
    if (a.digits && b.digits)
        return FoldedCompare(std::string_view(a.number.data(), 8),
                             std::string_view(b.number.data(), 8));
    ChunkBytes x(a), y(b);
    for (;;) {
        char ca = 0, cb = 0;
        const bool ha = x.Next(ca), hb = y.Next(cb);
        if (!ha || !hb) return ha == hb ? 0 : (ha ? 1 : -1);
        const int d = static_cast<int>(Fold(ca)) - static_cast<int>(Fold(cb));
        if (d != 0) return d;
    }
}

constexpr int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

int NaturalCompareText(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    const bool digitsA = std::any_of(a.begin(), a.end(), IsDigit);
    if (!digitsA || !std::any_of(b.begin(), b.end(), IsDigit)) return Sign(FoldedCompare(a, b));
    Chunk ca, cb;
    std::size_t pa = 0, pb = 0;
    int r = 0;
    for (;;) {
        Cut(a, pa, ca);
        Cut(b, pb, cb);
        r = ChunkCompare(ca, cb);
        if (r != 0 || (ca.empty && cb.empty)) break;
    }
    return Sign(r);
}

int CompareSortKeys(const TNodeVariant* a, const TNodeVariant* b) {
    for (; a && b; a = a->Next, b = b->Next) {
        if (a->Value == b->Value) continue;
        const std::string ta = a->Value.toString().toStdString();
        const std::string tb = b->Value.toString().toStdString();
        const int r = NaturalCompareText(ta, tb);
        if (r != 0) return a->Descending ? -r : r;
    }
    return 0;
}

void NaturalSortTexts(std::vector<std::string>& names) {
    NaturalSort(names, [](const std::string& x, const std::string& y) {
        return NaturalCompareText(x, y) < 0;
    });
}

}  // namespace qev

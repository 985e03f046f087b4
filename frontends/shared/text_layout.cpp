#include "frontends/shared/text_layout.h"

#include <algorithm>

namespace estrellas {

namespace {

std::vector<std::string> split(const std::string& text, char separator, bool keepEmpty) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      if (keepEmpty || !part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (keepEmpty || !part.empty()) parts.push_back(part);
  return parts;
}

// Length of the UTF-8 sequence starting at s[i] (a stray continuation byte counts alone).
std::size_t sequenceLength(const std::string& s, std::size_t i) {
  std::size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

class Wrapper {
 public:
  Wrapper(TextMeasurer& m, int size, int maxWidth, bool breakWords)
      : m_(m), size_(size), maxWidth_(maxWidth), breakWords_(breakWords) {}

  std::vector<std::string> wrap(const std::string& text) {
    const int fullWidth = maxWidth_;
    for (const std::string& paragraph : split(text, '\n', true)) {
      const std::vector<std::string> words = split(paragraph, ' ', false);
      maxWidth_ = fullWidth;
      std::vector<std::string> lines = wrapParagraph(words);
      // Balanced lines: the narrowest measure that needs no more lines, so that the last line
      // is not left with a lone word. It never goes below a group that fits the full measure,
      // so it breaks nothing that the full measure keeps whole. (The last resort, breaking words
      // between characters, fills lines as they come.)
      if (lines.size() > 1 && !breakWords_) {
        int lo = 1;
        for (const std::string& word : words) {
          const int w = m_.width(size_, word);
          if (w <= fullWidth) lo = std::max(lo, w);
        }
        int hi = fullWidth;
        while (lo < hi) {
          maxWidth_ = lo + (hi - lo) / 2;
          if (wrapParagraph(words).size() <= lines.size())
            hi = maxWidth_;
          else
            lo = maxWidth_ + 1;
        }
        maxWidth_ = hi;
        lines = wrapParagraph(words);
        maxWidth_ = fullWidth;
      }
      for (std::string& line : lines) lines_.push_back(std::move(line));
    }
    maxWidth_ = fullWidth;
    return std::move(lines_);
  }

 private:
  bool fits(const std::string& s) { return m_.width(size_, s) <= maxWidth_; }

  std::vector<std::string> wrapParagraph(const std::vector<std::string>& words) {
    std::vector<std::string> saved = std::move(lines_);
    lines_.clear();
    line_.clear();
    for (const std::string& word : words) addGroup(word);
    lines_.push_back(line_);
    std::vector<std::string> result = std::move(lines_);
    lines_ = std::move(saved);
    return result;
  }

  // A word, or words joined by non-breaking spaces (a name, a title): kept on one line, and
  // broken at its non-breaking spaces only when it is wider than a whole line. A path wider than
  // a whole line is broken after its slashes.
  void addGroup(const std::string& group) {
    const std::string nbsp = "\xC2\xA0";
    if (group.find(nbsp) == std::string::npos && group.find('/') != std::string::npos && !fits(group)) {
      addPath(group);
      return;
    }
    if (group.find(nbsp) == std::string::npos || fits(group)) {
      addWord(group);
      return;
    }
    std::size_t start = 0;
    for (std::size_t at = group.find(nbsp); ; at = group.find(nbsp, start)) {
      const std::string part = group.substr(start, at == std::string::npos ? std::string::npos : at - start);
      if (!part.empty()) addWord(part);
      if (at == std::string::npos) break;
      start = at + nbsp.size();
    }
  }

  // The pieces of a path, each up to and with its slash, run on without spaces between them.
  void addPath(const std::string& path) {
    std::size_t start = 0;
    while (start < path.size()) {
      const std::size_t slash = path.find('/', start);
      const std::size_t end = slash == std::string::npos ? path.size() : slash + 1;
      const std::string piece = path.substr(start, end - start);
      if (start == 0) {
        addWord(piece);
      } else if (fits(line_ + piece)) {
        line_ += piece;
      } else {
        lines_.push_back(line_);
        line_.clear();
        addWord(piece);
      }
      start = end;
    }
  }

  void addWord(const std::string& word) {
    if (!line_.empty()) {
      std::string candidate = line_ + " " + word;
      if (fits(candidate)) {
        line_ = std::move(candidate);
        return;
      }
      lines_.push_back(line_);
      line_.clear();
    }
    if (!breakWords_ || fits(word)) {
      line_ = word;
      return;
    }
    // Break the word between characters; every piece holds at least one character.
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
      const std::size_t n = sequenceLength(word, i);
      std::string longer = piece + word.substr(i, n);
      if (!piece.empty() && !fits(longer)) {
        lines_.push_back(piece);
        piece = word.substr(i, n);
      } else {
        piece = std::move(longer);
      }
      i += n;
    }
    line_ = piece;
  }

  TextMeasurer& m_;
  int size_;
  int maxWidth_;
  bool breakWords_;
  std::string line_;
  std::vector<std::string> lines_;
};

TextLayout layoutAt(const std::string& text, int maxWidth, int size, bool breakWords, TextMeasurer& m) {
  TextLayout layout;
  layout.pixelSize = size;
  layout.lineSkip = m.lineSkip(size);
  layout.lines = Wrapper(m, size, maxWidth, breakWords).wrap(text);
  for (const auto& line : layout.lines) layout.widths.push_back(line.empty() ? 0 : m.width(size, line));
  const int n = static_cast<int>(layout.lines.size());
  layout.height = n == 0 ? 0 : (n - 1) * layout.lineSkip + m.lineHeight(size);
  return layout;
}

bool fitsBox(const TextLayout& layout, int maxWidth, int maxHeight) {
  if (layout.height > maxHeight) return false;
  return std::all_of(layout.widths.begin(), layout.widths.end(), [&](int w) { return w <= maxWidth; });
}

// The measurer of one layout, asked once for each width: balancing the lines and shrinking the
// size try the same lines and words many times over, and on the web each width is a call into the
// page.
class MeasuredOnce final : public TextMeasurer {
 public:
  explicit MeasuredOnce(TextMeasurer& m) : m_(m) {}
  int width(int pixelSize, const std::string& text) override {
    for (const Known& k : known_)
      if (k.pixelSize == pixelSize && k.text == text) return k.width;
    known_.push_back({pixelSize, m_.width(pixelSize, text), text});
    return known_.back().width;
  }
  int lineSkip(int pixelSize) override { return m_.lineSkip(pixelSize); }
  int lineHeight(int pixelSize) override { return m_.lineHeight(pixelSize); }

 private:
  struct Known {
    int pixelSize;
    int width;
    std::string text;
  };
  TextMeasurer& m_;
  std::vector<Known> known_;
};

}  // namespace

TextLayout layoutText(const std::string& text, int maxWidth, int maxHeight, int pixelSize, TextMeasurer& face) {
  if (text.empty() || maxWidth <= 0 || maxHeight <= 0 || pixelSize <= 0) return {};
  MeasuredOnce measurer(face);
  TextLayout best = layoutAt(text, maxWidth, pixelSize, false, measurer);
  if (fitsBox(best, maxWidth, maxHeight)) return best;
  // The largest size that fits, by bisection over [half size, full size).
  const int smallest = std::max(1, (pixelSize + 1) / 2);
  int lo = smallest;
  int hi = pixelSize - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    TextLayout attempt = layoutAt(text, maxWidth, mid, false, measurer);
    if (fitsBox(attempt, maxWidth, maxHeight)) {
      best = std::move(attempt);
      found = true;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (found) return best;
  return layoutAt(text, maxWidth, smallest, true, measurer);
}

}  // namespace estrellas

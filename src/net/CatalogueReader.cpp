// The catalogue records read in one pass over the reply text: a strict JSON scanner (the grammar
// and text checks of the JSON library: escapes, surrogate pairs, well-formed UTF-8, no control
// characters in strings, a byte order mark allowed in front) that hands the catalogue's parts to
// CatalogueEvents and skips everything else. The library's own reader needs about as long as a
// whole frame for ten thousand lists in the browser; this one a fraction of it.
#include "net/CatalogueReader.h"

#include <cstdint>

namespace hg {

namespace {

// Fills the records from the scanner's events.
class CatalogueEvents {
 public:
  std::vector<WordListData> records;
  bool hasData = false;

  void Key(std::string& name) {
    if (open_.back() == Part::Top) {
      atData_ = name == "data";
    } else if (open_.back() == Part::Record) {
      field_ = Field(&records.back(), name);
    }
  }

  // A value that is not an object or array; `text` when it is a string.
  bool Scalar(std::string* text) {
    if (open_.empty()) return false;  // the reply is no object
    switch (open_.back()) {
      case Part::Top:
        if (atData_) Replace(false);
        return true;
      case Part::Data:
        return false;  // a record that is no object
      case Part::Record:
        if (field_) *field_ = text ? std::move(*text) : std::string();
        field_ = nullptr;
        return true;
      case Part::Other:
        return true;
    }
    return true;
  }

  bool Start(bool isObject) {
    Part part = Part::Other;
    if (open_.empty()) {
      if (!isObject) return false;
      part = Part::Top;
    } else if (open_.back() == Part::Top) {
      if (atData_) {
        Replace(!isObject);
        if (!isObject) part = Part::Data;
      }
    } else if (open_.back() == Part::Data) {
      if (!isObject) return false;
      records.emplace_back();
      part = Part::Record;
    } else if (open_.back() == Part::Record) {
      if (field_) field_->clear();
      field_ = nullptr;
    }
    open_.push_back(part);
    return true;
  }

  void End() { open_.pop_back(); }

 private:
  // What an open object or array is: the whole reply, its "data" array, one record, or
  // anything else (skipped).
  enum class Part { Top, Data, Record, Other };

  static std::string* Field(WordListData* d, const std::string& name) {
    if (name == "dhuid") return &d->dhuid;
    if (name == "listname") return &d->listname;
    if (name == "authname") return &d->authname;
    if (name == "difficulty") return &d->difficulty;
    if (name == "category") return &d->category;
    if (name == "Language") return &d->Language;
    if (name == "wordlist") return &d->wordlist;
    return nullptr;
  }

  // A "data" member begins: it replaces any earlier one.
  void Replace(bool isArray) {
    records.clear();
    hasData = isArray;
  }

  std::vector<Part> open_;
  bool atData_ = false;
  std::string* field_ = nullptr;
};

// Length of the well-formed UTF-8 sequence of two to four bytes at p, 0 when there is none.
size_t Utf8Sequence(const unsigned char* p, const unsigned char* end) {
  auto in = [&](size_t i, unsigned lo, unsigned hi) {
    return p + i < end && p[i] >= lo && p[i] <= hi;
  };
  const unsigned c = p[0];
  if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
    return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3)
    return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

void AppendUtf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

class Scanner {
 public:
  Scanner(const std::string& text, CatalogueEvents* events)
      : p_(reinterpret_cast<const unsigned char*>(text.data())),
        end_(p_ + text.size()),
        events_(events) {}

  // The whole text is one JSON value, and the events took every part of it.
  bool Scan() {
    if (end_ - p_ >= 3 && p_[0] == 0xEF && p_[1] == 0xBB && p_[2] == 0xBF) p_ += 3;
    std::vector<bool> inObject;  // the open objects (true) and arrays (false), innermost last
    for (;;) {
      // A value.
      Space();
      if (p_ == end_) return false;
      if (*p_ == '{' || *p_ == '[') {
        const bool object = *p_++ == '{';
        if (!events_->Start(object)) return false;
        Space();
        if (p_ < end_ && *p_ == (object ? '}' : ']')) {
          ++p_;
          events_->End();
        } else {
          inObject.push_back(object);
          if (object && !Key()) return false;
          continue;
        }
      } else if (*p_ == '"') {
        if (!String(&text_) || !events_->Scalar(&text_)) return false;
      } else if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
        if (!Number() || !events_->Scalar(nullptr)) return false;
      } else if (Word("true") || Word("false") || Word("null")) {
        if (!events_->Scalar(nullptr)) return false;
      } else {
        return false;
      }
      // What follows the value: the next member or element, or the end of open containers.
      for (;;) {
        Space();
        if (inObject.empty()) return p_ == end_;
        if (p_ == end_) return false;
        const bool object = inObject.back();
        if (*p_ == ',') {
          ++p_;
          if (object && !Key()) return false;
          break;
        }
        if (*p_ != (object ? '}' : ']')) return false;
        ++p_;
        inObject.pop_back();
        events_->End();
      }
    }
  }

 private:
  void Space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // A member's name and its colon.
  bool Key() {
    Space();
    if (p_ == end_ || *p_ != '"' || !String(&text_)) return false;
    events_->Key(text_);
    Space();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  bool Word(const char* word) {
    const unsigned char* q = p_;
    for (; *word; ++word, ++q)
      if (q == end_ || *q != static_cast<unsigned char>(*word)) return false;
    p_ = q;
    return true;
  }

  bool Digits() {
    const unsigned char* start = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ > start;
  }

  bool Number() {
    if (*p_ == '-') ++p_;
    if (p_ < end_ && *p_ == '0') {
      ++p_;
    } else if (!(p_ < end_ && *p_ >= '1' && *p_ <= '9') || !Digits()) {
      return false;
    }
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (!Digits()) return false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!Digits()) return false;
    }
    return true;
  }

  bool Hex4(uint32_t* value) {
    if (end_ - p_ < 4) return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned c = *p_++;
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= c - '0';
      else if (c >= 'a' && c <= 'f')
        v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        v |= c - 'A' + 10;
      else
        return false;
    }
    *value = v;
    return true;
  }

  // At the opening quote: the decoded text into *out.
  bool String(std::string* out) {
    out->clear();
    ++p_;
    for (;;) {
      const unsigned char* run = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && *p_ >= 0x20 && *p_ < 0x80) ++p_;
      out->append(reinterpret_cast<const char*>(run), static_cast<size_t>(p_ - run));
      if (p_ == end_ || *p_ < 0x20) return false;
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ >= 0x80) {
        const size_t n = Utf8Sequence(p_, end_);
        if (n == 0) return false;
        out->append(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        continue;
      }
      ++p_;  // the backslash
      if (p_ == end_) return false;
      const unsigned char escape = *p_++;
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out->push_back(static_cast<char>(escape));
          break;
        case 'b':
          out->push_back('\b');
          break;
        case 'f':
          out->push_back('\f');
          break;
        case 'n':
          out->push_back('\n');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(&cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
  }

  const unsigned char* p_;
  const unsigned char* end_;
  CatalogueEvents* events_;
  std::string text_;  // the string being read; values are moved out of it
};

}  // namespace

std::optional<std::vector<WordListData>> ReadCatalogueRecords(const std::string& text) {
  CatalogueEvents events;
  if (!Scanner(text, &events).Scan() || !events.hasData) return std::nullopt;
  return std::move(events.records);
}

}  // namespace hg
